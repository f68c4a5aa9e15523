#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QFormLayout;
class QGroupBox;
class QPlainTextEdit;
class WorldDocument;

/// The notes as the box shows them. A file's lines are cut to fit a file,
/// not the box: the first line is the title, on a line of its own; the lines
/// after it run together into paragraphs that the box wraps to its width. An
/// empty line ends a paragraph and stays as a gap, and a line that starts a
/// list item ("- ", "* ", "1. ", "2) ") starts a line of its own.
QString notesText(const std::vector<std::string>& notes);

/// The world's notes (the "#" lines at the top of its file, as an example or
/// a teacher's lesson has them) in a read-only "Notes" box of the Controls
/// dock, hidden while the world has none. It follows the document: a world
/// opened, made new or restored brings its own notes.
class NotesBox : public QObject {
    Q_OBJECT

public:
    /// Adds the box to the bottom of `form`.
    NotesBox(QFormLayout* form, const WorldDocument& document, QObject* parent);

    /// Shows the notes of the document's world, or hides the box.
    void refresh();

    QGroupBox* box = nullptr;
    QPlainTextEdit* text = nullptr;

signals:
    /// The box came or went with the world's notes.
    void shownChanged(bool shown);

private:
    const WorldDocument& document;
};
