// Draws resources/splash.png: a cratered moon and the program's name in pale
// embossed serif letters on white, 620 x 168, 8-bit RGB; and the program's
// icon, the same moon alone on a transparent square, at the sizes desktops ask for.
//
//   g++ -std=c++17 -fPIC scripts/make-splash.cpp -o /tmp/make-splash $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make-splash resources/splash.png
//   for n in 16 24 32 48 64 128 256; do
//     QT_QPA_PLATFORM=offscreen /tmp/make-splash --icon $n resources/icons/orbitelle-$n.png
//   done

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

void drawCrater(QPainter& p, QPointF centre, double r)
{
    // Light from the upper left: a dark floor, a bright lower-right rim.
    QRadialGradient floor(centre + QPointF(-0.25 * r, -0.25 * r), 1.2 * r);
    floor.setColorAt(0.0, QColor(92, 104, 128));
    floor.setColorAt(1.0, QColor(126, 138, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(196, 204, 220), 0.22 * r));
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -100 * 16, 140 * 16);
    p.setPen(QPen(QColor(86, 96, 118), 0.14 * r));
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 80 * 16, 140 * 16);
}

const QPointF kMoonCentre(92, 84);
const double kMoonRadius = 70;

void drawMoon(QPainter& p)
{
    const QPointF centre = kMoonCentre;
    const double radius = kMoonRadius;
    QRadialGradient body(centre + QPointF(-26, -28), 1.35 * radius);
    body.setColorAt(0.0, QColor(206, 214, 230));
    body.setColorAt(0.55, QColor(150, 162, 186));
    body.setColorAt(1.0, QColor(84, 96, 124));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);

    p.save();
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.setClipPath(disc);
    const struct { double dx, dy, r; } craters[] = {
        {-28, -22, 13}, {18, -36, 8}, {30, 6, 16}, {-10, 22, 10}, {-40, 18, 6},
        {4, -6, 5}, {46, -24, 6}, {-18, 48, 7}, {22, 40, 9}, {-50, -8, 5},
        {54, 34, 5}, {-2, -48, 4},
    };
    for (const auto& c : craters)
        drawCrater(p, centre + QPointF(c.dx, c.dy), c.r);
    p.restore();

    // A soft limb so the disc does not look cut out.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 122, 150), 1.5));
    p.drawEllipse(centre, radius, radius);
}

void drawTitle(QPainter& p)
{
    QFont font("DejaVu Serif", 10, QFont::Bold);
    font.setPixelSize(86);
    p.setFont(font);
    const QRectF box(178, 0, 436, 168);
    const QString name = "Orbitelle";
    // Embossing: shadow to the lower right, highlight to the upper left, pale face on top.
    p.setPen(QColor(170, 178, 196));
    p.drawText(box.translated(3, 3), Qt::AlignVCenter | Qt::AlignHCenter, name);
    p.setPen(QColor(255, 255, 255));
    p.drawText(box.translated(-2, -2), Qt::AlignVCenter | Qt::AlignHCenter, name);
    p.setPen(QColor(226, 232, 242));
    p.drawText(box, Qt::AlignVCenter | Qt::AlignHCenter, name);
}

// The splash's moon scaled into a size x size square with a thin margin.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = size >= 32 ? size / 32.0 : 0.5;
    const double scale = (size / 2.0 - margin) / (kMoonRadius + 1);
    p.translate(size / 2.0, size / 2.0);
    p.scale(scale, scale);
    p.translate(-kMoonCentre);
    drawMoon(p);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--icon") {
        const int size = QByteArray(argv[2]).toInt();
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "icon size from 16 to 1024\n");
            return 2;
        }
        return drawIcon(size).save(argv[3], "PNG") ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-splash OUTPUT.png | make-splash --icon SIZE OUTPUT.png\n");
        return 2;
    }
    QImage image(620, 168, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawMoon(p);
        drawTitle(p);
    }
    return image.save(argv[1], "PNG") ? 0 : 1;
}
