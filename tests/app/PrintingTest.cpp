// Printing: the picture's size on the page, and both prints made to a PDF file
// and read back with poppler's pdftoppm and pdftotext.

#include "AnsweredWindow.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "PrintLayout.h"
#include "TestSupport.h"
#include "WindowTest.h"
#include "World.h"

#include <QAction>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

/// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished also returns false when the tool could not be started. The exit status is
    // asked before the code, since a crashed process has no meaningful exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Each channel may be off by up to 39, which leaves room for the colours to shift a little on
// their way through the PDF. White and the disc's green differ by 127 in red and in blue, so they
// are never taken for each other.
bool near(QRgb pixel, QRgb expected)
{
    return qAbs(qRed(pixel) - qRed(expected)) < 40 && qAbs(qGreen(pixel) - qGreen(expected)) < 40
        && qAbs(qBlue(pixel) - qBlue(expected)) < 40;
}

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(128, 255, 128); // the disc, blended over white

} // namespace

// The tests hand a PDF printer straight to the window's print methods and judge the file that
// comes out. Only the last test goes through the menu and its dialog. Each test has a fresh
// window, while the folder is shared, so every print has its own file name.
class PrintingTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:

    /// A printer that writes `name` in the test's folder as PDF.
    void toPdf(QPrinter& printer, const QString& name)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
    }

    /// The first page of a PDF as an image of one pixel per point.
    QImage pageOf(const QString& name)
    {
        const QString prefix = dir.filePath(name + "-page");
        // At 72 dots per inch a pixel is one point, so positions from the page layout can be used
        // on the image directly. With -singlefile the tool adds no page number to the name, so the
        // result is the prefix plus .png. A failed run gives a null image.
        if (!poppler("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", dir.filePath(name), prefix}))
            return QImage();
        return QImage(prefix + ".png");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A missing tool is a failure and not a skip. Failing in initTestCase also keeps the tests
        // that depend on the tools from running.
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QFAIL("pdftoppm and pdftotext (package poppler-utils) are needed");
    }
    void init()
    {
        window = std::make_unique<AnsweredWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void printedSize_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("printed");
        // Full height scales by 700/600, and 800 wide becomes 933.3, cut to 933. Full width would
        // need 750 of height, more than the area has.
        QTest::newRow("fills the height") << QSize(1000, 700) << QSize(800, 600) << QSize(933, 700);
        // Full width scales by 1000/800, so 200 of height becomes 250.
        QTest::newRow("fills the width") << QSize(1000, 700) << QSize(800, 200) << QSize(1000, 250);
        QTest::newRow("same shape") << QSize(1000, 700) << QSize(100, 70) << QSize(1000, 700);
        // An empty picture must give an empty size, without a division by its zero width or
        // height.
        QTest::newRow("no picture") << QSize(1000, 700) << QSize(0, 0) << QSize(0, 0);
        // The product 40000 x 90000 is 3.6e9, above the 2147483647 an int can hold. The height is
        // 40000/90000, which comes to 0.
        QTest::newRow("beyond int on the way") << QSize(40000, 40000) << QSize(90000, 1) << QSize(40000, 0);
    }
    void printedSize()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, image);
        QFETCH(QSize, printed);
        QCOMPARE(printedImageSize(area, image), printed);
    }

    void imagePrintsTheViewLandscapeAtTheTopLeft()
    {
        // A green disc over the whole centre of the view on its white field.
        Body* body = world()->createBody("Disc");
        body->radius = 4;
        body->colorR = 0;
        body->colorG = 1;
        body->colorB = 0;
        body->drawVector = false;
        // Taken before printing, as the reference that the page is compared with.
        const QImage view = window->glWidget->grabFramebuffer();

        QPrinter printer(QPrinter::ScreenResolution);
        toPdf(printer, "image.pdf");
        // Portrait chosen in the dialog still prints landscape.
        printer.setPageOrientation(QPageLayout::Portrait);
        window->printImage(&printer);

        const QImage page = pageOf("image.pdf");
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height());
        // Where the picture lies on the page, in points.
        const QRectF area = printer.pageLayout().paintRectPoints();
        // Points per printer pixel, in each direction. printedImageSize counts in printer pixels,
        // while the page image and the areas below are in points.
        const QSizeF scale(area.width() / printer.pageLayout().paintRectPixels(printer.resolution()).width(),
            area.height() / printer.pageLayout().paintRectPixels(printer.resolution()).height());
        const QSize printed = printedImageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size(),
            view.size());
        const QRectF picture(area.topLeft(), QSizeF(printed.width() * scale.width(), printed.height() * scale.height()));
        // The picture keeps its shape, so it has to fill the area in one direction at least, give
        // or take a point.
        QVERIFY(picture.width() >= area.width() - 1 || picture.height() >= area.height() - 1);

        // The page shows the view's colours where the scaling puts them: sampled
        // where the view is even around a pixel, so rounding at edges does not count.
        const double unit = picture.width() / view.width();
        // True when the 7 x 7 pixels around a place have one colour. It reads three pixels to each
        // side, so callers stay at least that far from the view's edge; the loops below keep four.
        auto even = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    if (view.pixel(x + dx, y + dy) != view.pixel(x, y))
                        return false;
                }
            return true;
        };
        int green = 0;
        int white = 0;
        // Samples roughly 23 rows by 31 columns. The steps are integer quotients, so the view must
        // be at least that many pixels high and wide for the loops to advance.
        for (int y = 4; y < view.height() - 4; y += view.height() / 23) {
            for (int x = 4; x < view.width() - 4; x += view.width() / 31) {
                if (!even(x, y))
                    continue;
                const QRgb expected = view.pixel(x, y);
                // A comparison adds 0 or 1. Places clearly greener than red count too, so the disc
                // need not have exactly the blended colour.
                green += near(expected, kGreen) || qGreen(expected) > qRed(expected) + 60;
                white += near(expected, kWhite);
                // The half moves from a pixel's corner to its centre before scaling, so the sample
                // lies in the middle of the printed pixel.
                const QPoint onPage = (picture.topLeft() + QPointF(x + 0.5, y + 0.5) * unit).toPoint();
                QVERIFY2(near(page.pixel(onPage), expected),
                    qPrintable(QString("view (%1, %2) %3, page %4").arg(x).arg(y)
                                   .arg(expected, 0, 16).arg(page.pixel(onPage), 0, 16)));
            }
        }
        // Without enough samples of both colours the loop could pass on a view that showed
        // nothing.
        QVERIFY(green > 10 && white > 10);
        // Beyond the picture the page stays blank.
        const QPoint outside = picture.width() < area.width() - 4
            ? QPoint(picture.right() + 3, static_cast<int>(picture.center().y()))
            : QPoint(static_cast<int>(picture.center().x()), picture.bottom() + 3);
        // The spare room lies to the right of the picture when it fills the height, and below it
        // when it fills the width. The sample is taken three points into that room.
        QVERIFY(near(page.pixel(outside), kWhite));
    }

    void textPrintsTheWorldInANinePointFixedPitchFont()
    {
        // A letter outside ASCII shows that names keep their encoding from the world to the
        // printed text.
        Body* moon = world()->createBody(u8"Mo\u00f8n");
        moon->mass = 0.012;
        QPrinter printer(QPrinter::ScreenResolution);
        toPdf(printer, "text.pdf");
        // The text keeps the orientation the dialog chose.
        printer.setPageOrientation(QPageLayout::Portrait);
        window->printText(&printer);

        // The dash sends the text to standard output. A failed run gives an empty text, which then
        // shows up as the first missing line.
        const QString text = QString::fromUtf8(poppler("pdftotext", {"-layout", dir.filePath("text.pdf"), "-"}).value_or(QByteArray()));
        for (const char* line : {"G 1", "SIMSPEED 1", "TRACK 0", u8"NAME Mo\u00f8n", u8"MASS Mo\u00f8n 0.012",
                 u8"VECTOR Mo\u00f8n 1"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + " not in:\n" + text));

        const QImage page = pageOf("text.pdf");
        QVERIFY(page.height() > page.width());

        // Every word of a fixed-pitch 9-point font is 0.6 em, 5.4 points, a letter
        // wide. The page number that Qt adds at the foot is in the default font.
        const QString boxes = QString::fromUtf8(poppler("pdftotext", {"-bbox", dir.filePath("text.pdf"), "-"}).value_or(QByteArray()));
        // The groups are the left, top, right and bottom edges of a word in points, then the word
        // itself.
        const QRegularExpression word(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]+)</word>");
        int words = 0;
        for (const QRegularExpressionMatch& m : word.globalMatch(boxes)) {
            // Skips what ends in the lowest 15 percent of the page, where the page number stands.
            // The image's height can be compared with points because it has one pixel per point.
            if (m.captured(4).toDouble() > 0.85 * page.height())
                continue;
            const double width = m.captured(3).toDouble() - m.captured(1).toDouble();
            // Dividing by the count of letters makes long and short words comparable: a word of
            // eight letters should be 43.2 points wide, 5.4 for each.
            const double perLetter = width / m.captured(5).size();
            QVERIFY2(perLetter > 5.3 && perLetter < 5.5, qPrintable(m.captured(5) + ": " + QString::number(perLetter)));
            ++words;
        }
        // Had the pattern matched nothing, the loop would have checked nothing and still passed.
        QVERIFY(words >= 30);
    }

    void emptyWorldPrintsTheEightWorldLines()
    {
        QPrinter printer(QPrinter::ScreenResolution);
        toPdf(printer, "empty.pdf");
        window->printText(&printer);
        const QString text = QString::fromUtf8(poppler("pdftotext", {dir.filePath("empty.pdf"), "-"}).value_or(QByteArray()));
        // Compared as a list, so the order counts along with the values. Blank lines are dropped
        // first because the layout of the page decides how many there are.
        QCOMPARE(text.split('\n', Qt::SkipEmptyParts).mid(0, 7),
            QStringList({"G 1", "SIMSPEED 1", "VIEW_SIZE 20", "VIEW_X 0", "VIEW_Y 0", "GRID_WIDTH 1", "TRACK 0"}));
        QVERIFY(!text.contains("NAME"));
    }

    void cancelledPrintDialogChangesNothing()
    {
        // A plain MainWindow, not the answering one the other tests use, so that the actions open
        // the real print dialog.
        MainWindow real;
        real.world->createBody("Sun");
        real.modified = true;
        real.s_start();
        for (QAction* action : {real.printImageAction, real.printTextAction}) {
            bool dialog = false;
            // Has to be set before the trigger, which does not return until the dialog is closed.
            answerNextModal([&](QWidget* modal) {
                dialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
                static_cast<QDialog*>(modal)->reject();
            });
            action->trigger();
            // Without this a print action that opened nothing would look just like a cancelled
            // one.
            QVERIFY(dialog);
        }
        // The simulation was started above, so cancelling must leave it running as well as keep
        // the document's mark and its body.
        QVERIFY(real.running);
        QVERIFY(real.modified);
        QCOMPARE(real.world->bodies->getElements(), 1);
    }
};

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
