#include "NotesBox.h"

#include "World.h"
#include "WorldDocument.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A few lines: the docks stand beside the view and must leave it its height.
constexpr int kShownLines = 6;

} // namespace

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
    QStringList lines;
    for (const std::string& note : world.notes)
        lines << QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
    const QString all = lines.join('\n');
    if (text->toPlainText() != all)
        text->setPlainText(all);
    const bool shown = !world.notes.empty();
    if (shown == !box->isHidden())
        return;
    box->setVisible(shown);
    emit shownChanged(shown);
}
