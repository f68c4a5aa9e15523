#pragma once

// The main window with its questions answered by the test instead of a dialog:
// file names, the save confirmation, a template's bodies and seed, the print
// dialog, the offer to restore after a crash; warnings are recorded.

#include "MainWindow.h"
#include "NewFromTemplate.h"

#include <QList>
#include <QStringList>

class AnsweredWindow : public MainWindow {
public:
    /// Returned by the open and save dialogs; empty means cancelled.
    QString openName;
    QString saveName;
    /// Answers of the confirmation, one per question, then Cancel.
    QList<QMessageBox::StandardButton> answers;
    bool printAccepted = true;
    /// The template dialog's answer; none means cancelled.
    std::optional<TemplateChoice> templateChoice;
    /// Restore after a crash (true) or Discard.
    bool restoreAnswer = false;

    QStringList questions;
    QStringList warnings;
    int openDialogs = 0;
    int saveDialogs = 0;
    int printDialogs = 0;
    int templateDialogs = 0;

protected:
    QString chooseOpenFileName() override
    {
        ++openDialogs;
        return openName;
    }
    QString chooseSaveFileName() override
    {
        ++saveDialogs;
        return saveName;
    }
    QMessageBox::StandardButton askToSave(const QString& text) override
    {
        questions << text;
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    bool askToRestore(const QString& text) override
    {
        questions << text;
        return restoreAnswer;
    }
    void warn(const QString& title, const QString& text) override { warnings << title + ": " + text; }
    std::optional<TemplateChoice> askTemplateChoice(const WorldTemplate&) override
    {
        ++templateDialogs;
        return templateChoice;
    }
    bool choosePrinter(QPrinter*) override
    {
        ++printDialogs;
        return printAccepted;
    }
};
