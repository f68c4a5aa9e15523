#include "DockScroller.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// Rows a dock keeps in sight however short the window.
constexpr int kLeastRows = 3;

} // namespace

DockScroller::DockScroller(QWidget* rows)
{
    setWidget(rows);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The bar's width is kept free beside the rows, so they never scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize DockScroller::sizeHint() const
{
    const QSize rows = widget()->sizeHint();
    return {rows.width() + verticalScrollBar()->sizeHint().width(), rows.height()};
}

QSize DockScroller::minimumSizeHint() const
{
    const int rowHeight = fontMetrics().height() + 8;
    return {sizeHint().width(), std::min(widget()->sizeHint().height(), kLeastRows * rowHeight)};
}
