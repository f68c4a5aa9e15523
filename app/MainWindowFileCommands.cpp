#include "MainWindow.h"

#include "CrashRecovery.h"
#include "NewFromTemplate.h"
#include "RecentFiles.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldFiles.h"
#include "WorldText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTextStream>

namespace {

const char kBeforeNew[] =
    "The document may have changed. Would you like to save it before creating a new document?";
const char kBeforeOpen[] =
    "The document may have changed. Would you like to save it before opening an existing document?";
const char kBeforeClose[] = "The document may have changed. Would you like to save it before closing?";

/// A typed name without a suffix ("orbit", "orbit.") saves as a world file;
/// the dialog does the same, so its overwrite question saw this name.
QString withWorldSuffix(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path.endsWith(QLatin1Char('.')) ? path + "orbitelle" : path + ".orbitelle";
}

} // namespace

void MainWindow::s_maybenew()
{
    if (maySetDocumentAside(tr(kBeforeNew)))
        s_new();
}

void MainWindow::s_maybeopen()
{
    if (maySetDocumentAside(tr(kBeforeOpen)))
        s_open();
}

void MainWindow::openExample(const QString& path)
{
    if (maySetDocumentAside(tr(kBeforeOpen)))
        openWorldFile(path);
}

void MainWindow::openRecent(const QString& path)
{
    if (maySetDocumentAside(tr(kBeforeOpen)) && !openWorldFile(path))
        recentFiles->forget(path);
}

void MainWindow::s_new()
{
    document->newDocument();
    s_stop();
    s_updatecontrols();
    // Colour sliders that the refresh moved to the empty world marked it.
    document->setModified(false);
}

void MainWindow::newFromTemplate(const WorldTemplate& from)
{
    if (!maySetDocumentAside(tr(kBeforeNew)))
        return;
    const std::optional<TemplateChoice> choice = askTemplateChoice(from);
    if (!choice)
        return;
    newDocumentFromTemplate(*document, from, *choice);
    s_stop();
    s_updatecontrols();
    // Colour sliders that the refresh moved to the built world marked it.
    document->setModified(false);
}

std::optional<TemplateChoice> MainWindow::askTemplateChoice(const WorldTemplate& from)
{
    TemplateDialog dialog(from, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void MainWindow::s_open()
{
    const QString path = chooseOpenFileName();
    if (!path.isEmpty())
        openWorldFile(path);
}

void MainWindow::s_save()
{
    saveWithDialog();
}

void MainWindow::s_clear()
{
    document->clearWorld();
    s_updatecontrols();
}

void MainWindow::s_quit()
{
    close();
}

bool MainWindow::openWorldFile(const QString& path)
{
    // A file that fails leaves the document as it was, a running clock too.
    WorldTextReport report;
    QString message;
    if (!document->open(path, &report, &message)) {
        warn(tr("Open Datafile"), message);
        return false;
    }
    s_stop();
    s_updatecontrols();
    // Colour sliders that the refresh moved to the world read marked it.
    document->setModified(false);
    // Told once the world is there, so the user can look at it while reading.
    const QString skipped = worldFileReportText(path, report);
    if (!skipped.isEmpty())
        warn(tr("Open Datafile"), skipped);
    return true;
}

bool MainWindow::saveWorldFile(const QString& path)
{
    QString error;
    if (!document->save(path, &error)) {
        warn(tr("Save Datafile"), tr("Cannot save %1: %2.").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

bool MainWindow::saveWithDialog()
{
    const QString path = withWorldSuffix(chooseSaveFileName());
    return !path.isEmpty() && saveWorldFile(path);
}

bool MainWindow::maySetDocumentAside(const QString& question)
{
    if (!modified)
        return true;
    switch (askToSave(question)) {
    case QMessageBox::Save:
        // Only a save that happened lets the document go.
        return saveWithDialog();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (maySetDocumentAside(tr(kBeforeClose)))
        event->accept();
    else
        event->ignore();
}

QString MainWindow::chooseOpenFileName()
{
    // World files of their own type, and plain text as the program always read.
    return QFileDialog::getOpenFileName(this, tr("Open Datafile"), tr(":/"), tr("*.orbitelle *.txt"));
}

QString MainWindow::chooseSaveFileName()
{
    QFileDialog dialog(this, tr("Save Datafile"), tr("./"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({tr("World files (*.orbitelle)"), tr("Text files (*.txt)"), tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("orbitelle"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QMessageBox::StandardButton MainWindow::askToSave(const QString& text)
{
    return QMessageBox::question(this, tr("Save Confirmation"), text,
        QMessageBox::Cancel | QMessageBox::Discard | QMessageBox::Save);
}

bool MainWindow::offerRecovery(CrashRecovery& recovery)
{
    if (!recovery.foundLeftBehind())
        return false;
    const QString question = tr("Orbitelle did not close properly. Restore the world from %1?")
                                 .arg(QDir::toNativeSeparators(recovery.path()));
    if (askToRestore(question) && openWorldFile(recovery.path())) {
        recentFiles->forget(recovery.path());
        document->setModified(true);
        // Opening removed the file; the world is in it again at once.
        recovery.writeNow();
        return true;
    }
    recovery.discard();
    return false;
}

bool MainWindow::askToRestore(const QString& text)
{
    QMessageBox box(QMessageBox::Question, tr("Restore"), text, QMessageBox::Discard, this);
    QPushButton* restore = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

void MainWindow::warn(const QString& title, const QString& text)
{
    QMessageBox::warning(this, title, text);
}
