#include "PanelField.h"

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>

#include <initializer_list>

namespace {

// Light enough to read black text on, unlike any background of a plain field.
const QColor kRefusedBackground(255, 200, 200);

} // namespace

PanelField::PanelField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &PanelField::followText);
}

void PanelField::showValue(const QString& text)
{
    // setText with the text the field holds already tells nobody.
    shownText = text;
    setText(text);
}

bool PanelField::showsRefusedEntry() const
{
    return refused;
}

bool PanelField::event(QEvent* event)
{
    // The shortcut map asks the focus widget first; accepting keeps the key
    // for keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && editsWith(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool PanelField::finishedByUser() const
{
    // The shown text is the model's value rounded; storing it back unchanged,
    // on Return as on leaving, would move the value to the rounding.
    return text() != shownText;
}

void PanelField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !isReadOnly()) {
        setText(shownText);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool PanelField::editsWith(const QKeyEvent* key) const
{
    // What QLineEdit moves, selects or copies with, in any field.
    for (QKeySequence::StandardKey reading :
         {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Deselect, QKeySequence::MoveToNextChar,
          QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfBlock,
          QKeySequence::MoveToEndOfBlock, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
          QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
          QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
          QKeySequence::SelectEndOfDocument})
        if (key->matches(reading))
            return true;
    if (isReadOnly())
        return false;
    // What it changes the text with; Qt's own list leaves out the word and
    // line deletions, so Ctrl+Backspace went to "Delete Body".
    for (QKeySequence::StandardKey editing :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Backspace, QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (key->matches(editing))
            return true;
    // Escape brings back the shown value.
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

void PanelField::followText(const QString& text)
{
    // setText leaves the field unmodified; a user's edit, until undone, does not.
    if (!isModified())
        shownText = text;
    const bool nowRefused = !hasAcceptableInput();
    if (nowRefused == refused)
        return;
    refused = nowRefused;
    if (refused) {
        QPalette marked = palette();
        marked.setColor(QPalette::Active, QPalette::Base, kRefusedBackground);
        marked.setColor(QPalette::Inactive, QPalette::Base, kRefusedBackground);
        setPalette(marked);
    } else {
        // An empty palette inherits everything again.
        setPalette(QPalette());
    }
}
