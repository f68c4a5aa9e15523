// The conservation graph drawn with QPainter (the program's ConservationGraph)
// against the same curves in Qt Charts, when the build found Qt Charts: the
// processor time of the first picture (start-up), of a refresh (data handed
// over and drawn) and the resident memory each adds, for a full series.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_graph_paint [painter|charts]
//
// Name one to measure it alone in a fresh process: whichever runs second
// finds the fonts and the painter's caches warm.
#include "ConservationGraph.h"
#include "ConservationSeries.h"
#include "World.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#ifdef ORBITELLE_BENCH_QT_CHARTS
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#endif

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

const QSize kPicture(900, 600);
constexpr int kRefreshes = 40;

double processorSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// A series at its capacity, folded a few times: every bucket has a distinct
/// low and high, so each channel has about twice as many points as buckets.
void fillSeries(ConservationSeries& series)
{
    series.start(World(), -1.0);
    const long long samples = 8 * static_cast<long long>(series.capacity());
    for (long long i = 1; i <= samples; ++i) {
        Measurements m;
        m.update = i;
        m.time = 0.01 * static_cast<double>(i);
        m.energy = -1.0 + 1e-9 * (1.0 + std::sin(0.001 * i)) * (1.0 + (i % 13));
        m.momentumX = 1e-15 * static_cast<double>(i % 29);
        m.bodies = 200 - static_cast<int>(i * 150 / samples);
        series.record(m);
    }
}

struct Cost {
    double firstSeconds;
    double refreshSeconds;
    long memoryKiB;
};

/// `make` builds the drawer (counted as start-up and memory), `refresh`
/// hands it the data and draws one picture.
Cost measure(const std::function<void()>& make, const std::function<void()>& refresh)
{
    const long before = residentKiB();
    const double t0 = processorSeconds();
    make();
    refresh();
    const double t1 = processorSeconds();
    const long after = residentKiB();
    for (int i = 0; i < kRefreshes; ++i)
        refresh();
    const double t2 = processorSeconds();
    return {t1 - t0, (t2 - t1) / kRefreshes, after - before};
}

void print(const char* name, const Cost& c, int points)
{
    std::printf("%-10s points %6d  first picture %7.2f ms  refresh %7.2f ms  memory %6ld KiB\n", name, points,
        1e3 * c.firstSeconds, 1e3 * c.refreshSeconds, c.memoryKiB);
}

int pointsOf(const ConservationSeries& series)
{
    return 2 * kGraphChannels * static_cast<int>(series.buckets().size());
}

#ifdef ORBITELLE_BENCH_QT_CHARTS
/// The same three strips as one chart each, stacked in one picture.
struct ChartsGraph {
    QChartView* views[kGraphChannels];
    QLineSeries* lines[kGraphChannels];

    ChartsGraph()
    {
        for (int c = 0; c < kGraphChannels; ++c) {
            QChart* chart = new QChart();
            lines[c] = new QLineSeries();
            chart->addSeries(lines[c]);
            QValueAxis* time = new QValueAxis();
            time->setTitleText("Elapsed time");
            chart->addAxis(time, Qt::AlignBottom);
            QAbstractAxis* values = c == int(GraphChannel::Bodies) ? static_cast<QAbstractAxis*>(new QValueAxis())
                                                                   : new QLogValueAxis();
            chart->addAxis(values, Qt::AlignLeft);
            lines[c]->attachAxis(time);
            lines[c]->attachAxis(values);
            chart->legend()->hide();
            views[c] = new QChartView(chart);
            views[c]->setRenderHint(QPainter::Antialiasing);
            views[c]->resize(kPicture.width(), kPicture.height() / kGraphChannels);
            // A chart takes its size from its view's layout, done once shown.
            views[c]->show();
        }
        QApplication::processEvents();
    }
    ~ChartsGraph()
    {
        for (QChartView* v : views)
            delete v;
    }

    void refresh(const ConservationSeries& series, QImage& image)
    {
        for (int c = 0; c < kGraphChannels; ++c) {
            // A log axis cannot show zero: the floor stands in for it.
            QList<QPointF> points;
            points.reserve(2 * series.buckets().size());
            double low = HUGE_VAL;
            double high = 0;
            for (const SeriesBucket& b : series.buckets())
                for (const SeriesExtreme& e : {b.low[c], b.high[c]}) {
                    const double v = c == int(GraphChannel::Bodies) ? e.value : std::max(e.value, 1e-17);
                    points << QPointF(e.time, v);
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            lines[c]->replace(points);
            QChart* chart = views[c]->chart();
            chart->axes(Qt::Horizontal).constFirst()->setRange(series.startRow().time,
                series.buckets().back().last.time);
            chart->axes(Qt::Vertical).constFirst()->setRange(low, high);
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int c = 0; c < kGraphChannels; ++c) {
            const int h = kPicture.height() / kGraphChannels;
            views[c]->render(&painter, QRectF(0, c * h, kPicture.width(), h));
        }
    }
};
#endif

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ConservationSeries series;
    fillSeries(series);
    QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    std::unique_ptr<ConservationGraph> graph;
    if (only.isEmpty() || only == "painter") {
        const Cost painter = measure([&] { graph = std::make_unique<ConservationGraph>(&series); },
        [&] {
            image.fill(Qt::white);
            QPainter p(&image);
            graph->paint(p, image.rect());
        });
    print("QPainter", painter, pointsOf(series));
    }
    if (!only.isEmpty() && only != "charts")
        return 0;

#ifdef ORBITELLE_BENCH_QT_CHARTS
    std::unique_ptr<ChartsGraph> charts;
    const Cost chartsCost
        = measure([&] { charts = std::make_unique<ChartsGraph>(); }, [&] { charts->refresh(series, image); });
    print("Qt Charts", chartsCost, pointsOf(series));
#else
    std::printf("Qt Charts  not found when this was built: install qt6-charts-dev and configure again.\n");
#endif
    return 0;
}
