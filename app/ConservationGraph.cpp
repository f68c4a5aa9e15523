#include "ConservationGraph.h"

#include "ConservationSeries.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A log strip shows at most this many decades under its highest value;
/// zeros and anything smaller sit on its floor.
constexpr int kMostDecades = 16;

const QColor kFrame(150, 150, 150);
const QColor kGrid(228, 228, 228);
const QColor kText(40, 40, 40);

/// A strip's vertical range, in log10 units on a log strip.
struct Range {
    double low = 0.0;
    double high = 1.0;
};

/// 1, 2 or 5 times a power of ten, so that `span` takes about `count` steps.
double niceStep(double span, int count)
{
    const double rough = span / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10.0 * power;
}

/// The multiples of `step` from `from` to `to`. None when there would be more
/// than a screen can show, which is also what a step too fine to tell the
/// numbers apart (a late start: 1e17 + 1 is 1e17) comes to.
std::vector<double> ticks(double from, double to, double step)
{
    constexpr double kMostTicks = 1000;
    std::vector<double> out;
    const double first = std::ceil(from / step);
    const double last = std::floor(to / step + 1e-9);
    if (!(step > 0.0) || !std::isfinite(first) || !std::isfinite(last) || !(last - first < kMostTicks))
        return out;
    // Counted in integers: at 1e17 a double cannot count on by one.
    for (int i = 0; i <= static_cast<int>(last - first); ++i)
        out.push_back((first + i) * step);
    return out;
}

/// Each channel's drawable points in data units (time, value), in time order;
/// a span without a finite value breaks the curve.
std::vector<QPolygonF> curves(const ConservationSeries& series, GraphChannel channel)
{
    const int c = static_cast<int>(channel);
    std::vector<QPolygonF> runs(1);
    for (const SeriesBucket& b : series.buckets()) {
        const SeriesExtreme& lo = b.low[c];
        const SeriesExtreme& hi = b.high[c];
        if (std::isnan(lo.value)) {
            if (!runs.back().isEmpty())
                runs.emplace_back();
            continue;
        }
        const bool loFirst = lo.time <= hi.time;
        const SeriesExtreme& first = loFirst ? lo : hi;
        const SeriesExtreme& second = loFirst ? hi : lo;
        runs.back() << QPointF(first.time, first.value);
        if (second.time != first.time || second.value != first.value)
            runs.back() << QPointF(second.time, second.value);
    }
    return runs;
}

Range logRange(const std::vector<QPolygonF>& runs)
{
    double least = HUGE_VAL;
    double most = 0.0;
    for (const QPolygonF& run : runs)
        for (const QPointF& p : run)
            if (p.y() > 0.0) {
                least = std::min(least, p.y());
                most = std::max(most, p.y());
            }
    if (!(most > 0.0))
        return {-16.0, -15.0};
    Range r;
    // A curve at its highest should not run along the frame.
    r.high = std::ceil(std::log10(most) + 0.1);
    r.low = std::max(std::floor(std::log10(least)), r.high - kMostDecades);
    if (r.low >= r.high)
        r.low = r.high - 1.0;
    return r;
}

Range linearRange(const std::vector<QPolygonF>& runs)
{
    double most = 1.0;
    for (const QPolygonF& run : runs)
        for (const QPointF& p : run)
            most = std::max(most, p.y());
    // Room above the highest step, so it does not run along the frame.
    return {0.0, most + std::max(1.0, std::ceil(0.1 * most))};
}

/// Room for the axes' words around the strips.
struct Margins {
    explicit Margins(const QFontMetrics& fm)
        : left(fm.horizontalAdvance(QStringLiteral("1e-16")) + 12), title(fm.height() + 6),
          bottom(2 * fm.height() + 10)
    {
    }
    double left;
    double title;
    double bottom;
    static constexpr double kRight = 12;
    static constexpr double kTop = 4;
};

QRectF stripPlot(const QFontMetrics& fm, const QRect& area, int channel)
{
    const Margins m(fm);
    const double stripRoom = (area.height() - m.bottom - Margins::kTop) / kGraphChannels;
    const double top = area.top() + Margins::kTop + channel * stripRoom + m.title;
    return QRectF(QPointF(area.left() + m.left, top), QPointF(area.right() - Margins::kRight, top + stripRoom - m.title - 4));
}

/// Many samples share a column of pixels: each column keeps its first, lowest,
/// highest and last point, in their order, which draws the same line, so a
/// picture costs the width of the widget however many samples there are.
QPolygonF thinToColumns(const QPolygonF& line)
{
    QPolygonF out;
    out.reserve(std::min<qsizetype>(line.size(), 4 * 4096));
    qsizetype i = 0;
    while (i < line.size()) {
        const double column = std::floor(line[i].x());
        qsizetype first = i;
        qsizetype low = i;
        qsizetype high = i;
        qsizetype last = i;
        for (++i; i < line.size() && std::floor(line[i].x()) == column; ++i) {
            if (line[i].y() < line[low].y())
                low = i;
            if (line[i].y() > line[high].y())
                high = i;
            last = i;
        }
        const qsizetype kept[4] = {first, std::min(low, high), std::max(low, high), last};
        for (int k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1])
                out << line[kept[k]];
    }
    return out;
}

struct Strip {
    GraphChannel channel;
    QString title;
    bool log;
    bool steps;
    QRectF plot;
    Range range;
};

class Plotter {
public:
    Plotter(QPainter& painter, double t0, double t1) : p(painter), t0(t0), t1(t1) {}

    double x(const Strip& s, double t) const
    {
        return s.plot.left() + (t - t0) / (t1 - t0) * s.plot.width();
    }
    double y(const Strip& s, double v) const
    {
        double m = v;
        if (s.log)
            m = v > 0.0 ? std::log10(v) : s.range.low;
        m = std::clamp(m, s.range.low, s.range.high);
        return s.plot.bottom() - (m - s.range.low) / (s.range.high - s.range.low) * s.plot.height();
    }

    void valueAxis(const Strip& s, bool labelled)
    {
        const QFontMetrics fm = p.fontMetrics();
        const double span = s.range.high - s.range.low;
        const int room = std::max(1, int(s.plot.height() / (1.4 * fm.height())));
        const double step = s.log ? std::ceil(span / room) : std::max(1.0, niceStep(span, room));
        for (double v : ticks(s.range.low, s.range.high, step)) {
            const double yy = s.plot.bottom() - (v - s.range.low) / span * s.plot.height();
            p.setPen(kGrid);
            p.drawLine(QPointF(s.plot.left(), yy), QPointF(s.plot.right(), yy));
            const QString label = s.log ? (v == 0.0 ? QStringLiteral("1") : QStringLiteral("1e%1").arg(int(v)))
                                        : QString::number(v, 'g', 6);
            if (!labelled)
                continue;
            p.setPen(kText);
            const QRectF box(s.plot.left() - 200, yy - fm.height() / 2.0, 195, fm.height());
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }

    void timeGrid(const Strip& s, double step)
    {
        p.setPen(kGrid);
        for (double t : ticks(t0, t1, step)) {
            const double xx = x(s, t);
            p.drawLine(QPointF(xx, s.plot.top()), QPointF(xx, s.plot.bottom()));
        }
    }

    void timeLabels(const Strip& s, double step)
    {
        const QFontMetrics fm = p.fontMetrics();
        p.setPen(kText);
        for (double t : ticks(t0, t1, step)) {
            const double xx = x(s, t);
            // A step far below the values would print rounding noise as a tick.
            const double shown = std::fabs(t) < step * 1e-6 ? 0.0 : t;
            const QString label = QString::number(shown, 'g', 6);
            const double w = fm.horizontalAdvance(label);
            p.drawText(QRectF(xx - w / 2 - 2, s.plot.bottom() + 3, w + 4, fm.height()), Qt::AlignCenter, label);
        }
    }

    void curve(const Strip& s, const std::vector<QPolygonF>& runs, const QColor& color)
    {
        p.save();
        p.setClipRect(s.plot.adjusted(-1, -1, 1, 1));
        p.setRenderHint(QPainter::Antialiasing, true);
        // One pixel wide: wider antialiased lines of thousands of points take
        // the painter a hundred times as long.
        QPen pen(color, 1.0);
        pen.setCosmetic(true);
        p.setPen(pen);
        for (const QPolygonF& run : runs) {
            QPolygonF line;
            line.reserve(s.steps ? 2 * run.size() : run.size());
            for (int i = 0; i < run.size(); ++i) {
                const QPointF at(x(s, run[i].x()), y(s, run[i].y()));
                // A step line holds its value until the next sample.
                if (s.steps && i > 0)
                    line << QPointF(at.x(), line.back().y());
                line << at;
            }
            line = thinToColumns(line);
            if (line.size() == 1)
                p.drawPoint(line.front());
            else
                p.drawPolyline(line);
        }
        p.restore();
    }

private:
    QPainter& p;
    double t0;
    double t1;
};

} // namespace

ConservationGraph::ConservationGraph(const ConservationSeries* series, QWidget* parent)
    : QWidget(parent), series(series)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor ConservationGraph::curveColor(int channel)
{
    static const QColor colors[kGraphChannels] = {QColor(200, 40, 40), QColor(30, 90, 200), QColor(20, 140, 60)};
    return colors[std::clamp(channel, 0, kGraphChannels - 1)];
}

QRectF ConservationGraph::plotArea(int channel, QSize size) const
{
    return stripPlot(fontMetrics(), size.isEmpty() ? rect() : QRect(QPoint(), size), channel);
}

QSize ConservationGraph::sizeHint() const
{
    return {560, 420};
}

QSize ConservationGraph::minimumSizeHint() const
{
    return {300, 260};
}

void ConservationGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

QImage ConservationGraph::picture(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    paint(painter, image.rect());
    return image;
}

void ConservationGraph::paint(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, Qt::white);
    const QFontMetrics fm = painter.fontMetrics();
    const bool empty = series->buckets().empty();

    double t0 = series->startRow().time;
    double t1 = empty ? t0 : series->buckets().back().last.time;
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0) || !std::isfinite(t1 - t0)) {
        t0 = std::isfinite(t0) ? t0 : 0.0;
        // A span the numbers can tell from t0, however late it is.
        t1 = t0 + std::max(1.0, std::fabs(t0) * 1e-9);
    }

    Strip strips[kGraphChannels] = {
        {GraphChannel::EnergyError,
         series->energyErrorIsRelative() || !series->started()
             ? tr("Relative energy error |E \u2212 E\u2080| / |E\u2080|")
             : tr("Energy change |E \u2212 E\u2080| (E\u2080 = 0)"),
         true, false, {}, {}},
        {GraphChannel::MomentumChange, tr("Momentum change |P \u2212 P\u2080|"), true, false, {}, {}},
        {GraphChannel::Bodies, tr("Bodies"), false, true, {}, {}},
    };

    const double titleRoom = Margins(fm).title;
    std::vector<QPolygonF> runs[kGraphChannels];
    for (int c = 0; c < kGraphChannels; ++c) {
        Strip& s = strips[c];
        s.plot = stripPlot(fm, area, c);
        runs[c] = curves(*series, s.channel);
        s.range = s.log ? logRange(runs[c]) : linearRange(runs[c]);
    }

    const double left = strips[0].plot.left();
    const double right = strips[0].plot.right();
    Plotter plot(painter, t0, t1);
    const double timeStep = niceStep(t1 - t0, std::max(2, int((right - left) / (16 * fm.averageCharWidth()))));
    for (int c = 0; c < kGraphChannels; ++c) {
        const Strip& s = strips[c];
        plot.timeGrid(s, timeStep);
        plot.valueAxis(s, !empty);
        if (!empty)
            plot.curve(s, runs[c], curveColor(c));
        painter.setPen(kFrame);
        painter.drawRect(s.plot);

        QString title = s.title;
        if (!empty) {
            const double now = series->value(s.channel, series->buckets().back().last);
            title += QStringLiteral(": ") + QString::number(now, 'g', s.steps ? 10 : 3);
        }
        painter.setPen(curveColor(c));
        painter.drawText(QRectF(s.plot.left(), s.plot.top() - titleRoom, s.plot.width(), titleRoom - 2),
            Qt::AlignLeft | Qt::AlignBottom, title);
    }
    const Strip& last = strips[kGraphChannels - 1];
    if (!empty)
        plot.timeLabels(last, timeStep);
    painter.setPen(kText);
    painter.drawText(QRectF(left, last.plot.bottom() + fm.height() + 4, right - left, fm.height() + 2),
        Qt::AlignHCenter | Qt::AlignTop, tr("Elapsed time"));

    if (empty) {
        painter.setPen(kText);
        painter.drawText(strips[1].plot, Qt::AlignCenter | Qt::TextWordWrap,
            tr("Start the clock to plot how well the energy and the momentum are kept."));
    }
    if (series->nonFiniteSamples() > 0) {
        painter.setPen(QColor(200, 0, 0));
        const long long count = series->nonFiniteSamples();
        const QString note = count == 1 ? tr("1 sample not finite, not drawn")
                                        : tr("%1 samples not finite, not drawn").arg(count);
        painter.drawText(QRectF(left, area.top(), right - left, titleRoom), Qt::AlignRight | Qt::AlignBottom, note);
    }
}
