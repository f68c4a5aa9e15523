#pragma once

#include <QLineEdit>
#include <QString>

class QEvent;
class QKeyEvent;

/// A line edit of the control panel. While it has the focus, the keys it edits
/// with (Ctrl+Backspace, Ctrl+Delete, Ctrl+Z, ...) are its own, not the menus'
/// shortcuts. A text its validator refuses is marked until it is corrected, and
/// Escape brings back the text the panel last showed.
class PanelField : public QLineEdit {
    Q_OBJECT

public:
    explicit PanelField(QWidget* parent = nullptr);

    /// Shows the model's value; the text the user's entries are measured against.
    void showValue(const QString& text);
    /// True while the field holds a text its validator does not accept, which
    /// is therefore neither committed nor looking so.
    bool showsRefusedEntry() const;
    /// True while editingFinished reports an entry: Return, or leaving the
    /// field, with a text other than the one the panel showed. Return in an
    /// unchanged field, or leaving it, is no entry.
    bool finishedByUser() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// True for the key sequences this field acts on, so that a window
    /// shortcut with the same keys must wait.
    bool editsWith(const QKeyEvent* key) const;
    void followText(const QString& text);

    /// The text the program put here last: the model's value as shown.
    QString shownText;
    bool refused = false;
};
