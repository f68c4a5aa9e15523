#include "MainWindow.h"

#include <QComboBox>
#include <QIODevice>
#include <QTextStream>
#include <QTime>

void MainWindow::s_store()
{
    QString text;
    QTextStream stream(&text);
    writeTextStream(&stream);
    stream.flush();
    // No date in the label: two stores in one second share it, and the later
    // text is what both entries restore.
    const QString label = QTime::currentTime().toString("hh:mm:ss AP");
    snapshots.insert(label, text);
    storeCombo->addItem(label);
    storeCombo->setCurrentIndex(storeCombo->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive));
    s_updatecontrols();
}

void MainWindow::s_restore()
{
    const int selection = beginEdit();
    const QString label = storeCombo->itemText(storeCombo->currentIndex());
    s_clear();
    QString text = snapshots.value(label);
    QTextStream stream(&text, QIODevice::ReadOnly);
    readTextStream(&stream);
    s_stop();
    restartGraphs();
    s_updatecontrols();
    endEdit(selection, tr("Restore %1").arg(label), false);
}

void MainWindow::s_changedcombostore()
{
    s_updatecontrols();
}
