#pragma once

#include <QWidget>

class ConservationSeries;
class QImage;
class QPainter;

/// The Graphs dock's plot: three strips over one time axis, the energy error
/// on a log scale, the momentum change on a log scale, and the number of
/// bodies as a step line. It draws what the series holds and keeps nothing of
/// its own, so a repaint is all it ever needs.
class ConservationGraph : public QWidget {
    Q_OBJECT

public:
    explicit ConservationGraph(const ConservationSeries* series, QWidget* parent = nullptr);

    /// Draws the whole graph into `area` of `painter`: the widget and the
    /// saved picture share it.
    void paint(QPainter& painter, const QRect& area) const;
    /// The graph drawn at `size` on a white ground.
    QImage picture(const QSize& size) const;

    /// Where the widget, or a picture of `size`, plots `channel` (a
    /// GraphChannel), inside its frame.
    QRectF plotArea(int channel, QSize size = QSize()) const;
    /// Colours of the three curves, in the order of GraphChannel.
    static QColor curveColor(int channel);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ConservationSeries* series;
};
