/*
 * Passes storing and restoring on to the document and keeps the combo of snapshot labels in step
 * with it through the document's signals, so a snapshot is restored by its label's text.
 */
#include "MainWindow.h"

#include "WorldDocument.h"

#include <QComboBox>

void MainWindow::s_store()
{
    document->store();
    s_updatecontrols();
}

void MainWindow::s_restore()
{
    // With nothing in the combo the index is -1 and the text handed to restore is empty.
    document->restore(storeCombo->itemText(storeCombo->currentIndex()));
    s_stop();
    s_updatecontrols();
}

void MainWindow::s_changedcombostore()
{
    s_updatecontrols();
}

void MainWindow::listSnapshots()
{
    connect(document, &WorldDocument::snapshotsCleared, storeCombo, &QComboBox::clear);
    connect(document, &WorldDocument::snapshotStored, storeCombo, [this](const QString& label) {
        // A label stored before stays where it was and becomes current again.
        storeCombo->addItem(label);
        storeCombo->setCurrentIndex(storeCombo->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive));
    });
}
