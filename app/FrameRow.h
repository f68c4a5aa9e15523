#pragma once

#include <QObject>

class GLWidget;
class QComboBox;
class QStatusBar;
class WorldDocument;

/// What the View dock's "Frame" row tells beside the choice: when the view
/// draws as in the fixed frame all the same (nothing selected, no primary) its
/// tooltip says why, and the "Track" row's tooltip says that tracking is for
/// the fixed frame. While a velocity is dragged in a moving frame, the status
/// bar says what it is relative to. Another world, or a move in time, anchors
/// the view's frame afresh.
class FrameRow : public QObject {
    Q_OBJECT
public:
    FrameRow(WorldDocument& document, GLWidget& view, QComboBox& frameCombo, QComboBox& trackCombo,
             QStatusBar& statusBar, QObject* parent);

    /// The tooltips for the world as it is; after every refresh of the panel.
    void refresh();

private:
    WorldDocument& document;
    GLWidget& view;
    QComboBox& frameCombo;
    QComboBox& trackCombo;
};
