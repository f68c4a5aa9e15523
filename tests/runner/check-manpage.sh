#!/usr/bin/env bash
# The runner's manual page says what its --help says: every option and every
# exit code of the one appears in the other with the same words, the page
# lists no option that --help lacks, and it names every example built in. groff renders the page as `man` shows it.
#   check-manpage.sh ORBITELLE_RUN MANPAGE
set -euo pipefail
program="$1"
page="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

help="$("$program" --help)"
# Unhyphenated and without bold or underline, so that words compare as text.
rendered="$(groff -man -Tascii -rHY=0 -P-cbou -ww "$page" 2>/tmp/groff.$$ )" \
  || fail "groff cannot render $page"
if [ -s /tmp/groff.$$ ]; then
  fail "groff warns about $page: $(cat /tmp/groff.$$)"
fi
rm -f /tmp/groff.$$
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
page_text="$(printf '%s' "$rendered" | squeeze)"

# The entries of --help: an indented option ("  --out RESULT   write ...") or
# exit code ("  3    an output ..."), with the lines indented under it.
entries() {
  printf '%s\n' "$help" | awk -v pattern="$1" '
    function flush() { if (entry != "") print entry; entry = "" }
    $0 ~ pattern { flush(); entry = $0; next }
    entry != "" && /^   +[^ ]/ { entry = entry " " $0; next }
    { flush() }
    END { flush() }'
}

while IFS= read -r entry; do
  words="$(printf '%s' "$entry" | squeeze)"
  case " $page_text " in
    *" $words "*) ;;
    *) fail "the page lacks, in these words: $words" ;;
  esac
done < <(entries '^  -' ; entries '^  [0-9]+ ')

# The examples built in, which --help lists under WORLD.
while IFS= read -r example; do
  case " $page_text " in
    *" $example "*) ;;
    *) fail "the page does not list the example $example" ;;
  esac
done < <(printf '%s\n' "$help" | grep -o '^ *:/examples/[^ ]*' | tr -d ' ')

# The options the page lists under OPTIONS, each as the tag that starts its entry.
page_options="$(printf '%s\n' "$rendered" | awk '
  /^[A-Z]/ { section = $0; next }
  section == "OPTIONS" && /^       -/ { sub(/^ +/, ""); sub(/  .*/, ""); print }')"
[ -n "$page_options" ] || fail "the page lists no options"
help_options="$(entries '^  -' | sed 's/^ *//; s/  .*//')"
while IFS= read -r option; do
  [ -n "$option" ] || continue
  grep -qxF -- "$option" <<<"$help_options" || fail "--help lacks the page's option: $option"
done <<<"$page_options"

if [ "$failures" -eq 0 ]; then
  echo "the manual page and --help agree on $(wc -l <<<"$help_options") options"
fi
exit $((failures > 0))
