/*
 * Keeps the tooltips of the two combo boxes and the status bar in step with the frame the view
 * really draws from. The constructor wires the signals that act at once, reanchoring and the drag
 * note; the tooltips change only when refresh() is called. It holds references, so the document,
 * the view and both boxes must outlive its use.
 */
#include "FrameRow.h"

#include "GLWidget.h"
#include "World.h"
#include "WorldDocument.h"

#include <QComboBox>
#include <QStatusBar>

FrameRow::FrameRow(WorldDocument& document, GLWidget& view, QComboBox& frameCombo, QComboBox& trackCombo,
                   QStatusBar& statusBar, QObject* parent)
    : QObject(parent), document(document), view(view), frameCombo(frameCombo), trackCombo(trackCombo)
{
    connect(&document, &WorldDocument::worldReplaced, this, [this] { this->view.frame.reanchor(); });
    connect(&document, &WorldDocument::timelineMoved, this, [this] { this->view.frame.reanchor(); });
    connect(&view, &GLWidget::velocityDragNote, &statusBar, [&statusBar](const QString& text) {
        if (text.isEmpty())
            statusBar.clearMessage();
        else
            statusBar.showMessage(text);
    });
}

void FrameRow::refresh()
{
    const World& world = document.world();
    const FrameBodies bodies = frameBodiesOf(world);
    QString tip = QStringLiteral("The frame of reference the view draws from");
    // The world keeps the frame that was chosen, while frameBodiesOf gives the one in effect; only
    // a fall back to Fixed needs a reason in the tooltip.
    if (world.frame != Frame::Fixed && bodies.frame == Frame::Fixed) {
        const bool selected = world.getBody(world.selectedId) != nullptr;
        tip += QStringLiteral(". Drawn as Fixed: %1")
                   .arg(selected ? QStringLiteral("no body pulls the selected one") : QStringLiteral("no body is selected"));
    }
    frameCombo.setToolTip(tip);
    trackCombo.setToolTip(world.frame == Frame::Fixed
                              ? QString()
                              : QStringLiteral("Tracking follows bodies in the fixed frame only"));
}
