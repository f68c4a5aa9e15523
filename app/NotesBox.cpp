/*
 * Joins the world's note lines into flowing text and shows it in a box that is visible only while
 * there are notes. The constructor ties refresh to the document's signals and calls it once;
 * refresh then does all the updating, and emits shownChanged only when the box comes or goes.
 */
#include "NotesBox.h"

#include "World.h"
#include "WorldDocument.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A few lines: the docks stand beside the view and must leave it its height.
constexpr int kShownLines = 6;

// White space must follow the mark: "2) mass" starts an item, "-5" and "1.5 m" do not.
bool startsListItem(const QString& line)
{
    static const QRegularExpression item(QStringLiteral("^\\s*([-*]|\\d+[.)])\\s"));
    return item.match(line).hasMatch();
}

} // namespace

// Blank lines before the title are dropped. The lines "Title", "", "a", "b" give "Title", an empty
// line, then "a b".
QString notesText(const std::vector<std::string>& notes)
{
    QString text;
    bool titled = false;
    bool inParagraph = false;
    for (const std::string& note : notes) {
        const QString line = QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())).trimmed();
        if (line.isEmpty()) {
            if (!text.isEmpty())
                text += '\n';
            inParagraph = false;
            continue;
        }
        if (inParagraph && !startsListItem(line))
            text += ' ';
        else if (!text.isEmpty())
            text += '\n';
        text += line;
        // For the first line titled is still false, so the next line cannot be joined to the
        // title.
        inParagraph = titled;
        titled = true;
    }
    return text;
}

NotesBox::NotesBox(QFormLayout* form, const WorldDocument& document, QObject* parent)
    : QObject(parent), document(document)
{
    box = new QGroupBox(tr("Notes"));
    QVBoxLayout* layout = new QVBoxLayout(box);
    layout->setContentsMargins(3, 3, 3, 3);
    text = new QPlainTextEdit();
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * kShownLines);
    layout->addWidget(text);
    form->addRow(box);
    box->hide();
    connect(&document, &WorldDocument::worldReplaced, this, &NotesBox::refresh);
    // Undoing a Restore brings the world back with the notes it had.
    connect(&document, &WorldDocument::worldEdited, this, &NotesBox::refresh);
    refresh();
}

void NotesBox::refresh()
{
    const World& world = document.world();
    const QString all = notesText(world.notes);
    // Setting the same text again would lose the reader's selection and scroll position.
    if (text->toPlainText() != all)
        text->setPlainText(all);
    const bool shown = !world.notes.empty();
    // isHidden looks at the box's own flag; isVisible would also be false while the dock is
    // closed, and a change would be reported where none happened.
    if (shown == !box->isHidden())
        return;
    box->setVisible(shown);
    emit shownChanged(shown);
}
