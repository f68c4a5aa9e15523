#pragma once

#include <QList>
#include <QString>

/// A world file of the collection that ships inside the program.
struct ExampleWorld {
    /// Where it lies in the resource tree, ":/examples/name.txt".
    QString path;
    /// Its first line when that is a comment ("# title"), else its file name.
    QString title;
};

/// The world files (*.txt) of `folder`, in the order of their file names.
QList<ExampleWorld> exampleWorlds(const QString& folder = QStringLiteral(":/examples"));
