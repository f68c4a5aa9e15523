#pragma once

#include <cstddef>
#include <string_view>

/// Length of the longest start of `text` of at most `limit` bytes that does not
/// split a UTF-8 sequence, so a shortened name stays readable text. Text that is
/// no UTF-8 at all (only continuation bytes up to the limit) is cut by bytes
/// rather than emptied.
inline std::size_t utf8CutLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut > 0 ? cut : limit;
}
