// World files and snapshots through the window: save/open and store/restore
// give back the world bit for bit (UTF-8 names, extreme values, a decimal-comma
// locale), the speed ends within the slider's range, and hostile files load
// into a defined world without hanging the program.

#include "AnsweredWindow.h"
#include "TestSupport.h"
#include "GLFormat.h"
#include "GLWidget.h"
#include "WindowTest.h"
#include "World.h"
#include "WorldText.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
// One NaN for all tests, since worlds are compared by bits and two NaNs may differ in theirs.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Unlike ==, this finds a NaN equal to itself and tells 0.0 from -0.0. It suits types without
// padding, such as the float and double used here.
template <typename T>
bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Every value the world file holds, to compare two worlds bit for bit.
struct WorldImage {
    // Holds copies, the name included, so that an image stays valid after s_new() has emptied the
    // world it was taken from.
    struct BodyImage {
        std::string name;
        // Position x and y, velocity x and y, mass, radius, then two unused zeros. A report of
        // "value 4" therefore means the mass.
        double values[8];
        float colour[3];
        bool trace, vector;
    };
    // Gravity constant, speed, view size, view x, view y and grid width, in the order imageOf()
    // fills them. A report of "setting 1" therefore means the speed.
    double settings[6];
    int trackMode;
    std::vector<BodyImage> bodies;
};

WorldImage imageOf(const World& world)
{
    WorldImage image{{world.gravityConstant, world.simSpeed, world.viewSize, world.viewX, world.viewY,
                         world.gridWidth},
        world.trackMode, {}};
    // Bodies are taken in list order, so a file that gave back the same bodies in another order
    // would count as different.
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        image.bodies.push_back({b->name,
            {b->position.x, b->position.y, b->velocity.x, b->velocity.y, b->mass, b->radius, 0, 0},
            {b->colorR, b->colorG, b->colorB}, b->drawTrace, b->drawVector});
    }
    return image;
}

/// The first difference between two images, or "" when they agree bit for bit.
QString difference(const WorldImage& a, const WorldImage& b)
{
    // The numbers in the message are rounded by arg(), so two values that differ only in their
    // last bits can print alike. The index tells which value to look at.
    for (int i = 0; i < 6; ++i) {
        if (!sameBits(a.settings[i], b.settings[i]))
            return QString("setting %1: %2 against %3").arg(i).arg(a.settings[i]).arg(b.settings[i]);
    }
    if (a.trackMode != b.trackMode)
        return "track mode";
    // Must come before the loop, which uses the index of `a` for `b` as well.
    if (a.bodies.size() != b.bodies.size())
        return QString("%1 bodies against %2").arg(a.bodies.size()).arg(b.bodies.size());
    for (std::size_t i = 0; i < a.bodies.size(); ++i) {
        const auto& x = a.bodies[i];
        const auto& y = b.bodies[i];
        if (x.name != y.name)
            return QString("name %1 against %2").arg(QString::fromStdString(x.name), QString::fromStdString(y.name));
        for (int k = 0; k < 8; ++k) {
            if (!sameBits(x.values[k], y.values[k]))
                return QString("body %1 value %2: %3 against %4").arg(i).arg(k).arg(x.values[k]).arg(y.values[k]);
        }
        for (int k = 0; k < 3; ++k) {
            if (!sameBits(x.colour[k], y.colour[k]))
                return QString("body %1 colour %2").arg(i).arg(k);
        }
        if (x.trace != y.trace || x.vector != y.vector)
            return QString("body %1 flags").arg(i);
    }
    return QString();
}

double anyDouble(std::mt19937_64& random)
{
    // Three draws in eight give a special value: infinity, a NaN with its sign turned, or the
    // smallest positive double. The other five take 64 random bits as a double, which covers both
    // signs and the whole range of exponents.
    switch (random() % 8) {
    case 0:
        return kInf;
    case 1:
        return -kNan;
    case 2:
        return std::numeric_limits<double>::denorm_min();
    default: {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // A random NaN carries payload bits that the text "nan" cannot hold, so each is replaced
        // by the one NaN that can come back bit for bit.
        return std::isnan(value) ? kNan : value;
    }
    }
}

} // namespace

class DataFileTest : public WindowTest<AnsweredWindow> {
    Q_OBJECT

private:

    /// A random world the panel could hold: any values, names with underscores,
    /// letters beyond ASCII and the longest names; a speed the slider shows.
    void fillRandomWorld(std::mt19937_64& random)
    {
        // The letter takes two bytes in UTF-8, so this name has 127 letters but 254 bytes. It
        // tests that lengths are counted in bytes.
        std::string accents;
        for (int i = 0; i < 127; ++i)
            accents += "\xc3\xa9";
        const std::vector<std::string> names = {"Sun", "Bętelgeuse", "月_面", "Ærø", "a_b__c",
            std::string(kBodyNameMaxLength, 'z'), accents, "New_Object"};
        world()->gravityConstant = anyDouble(random);
        // Whole numbers from 1 to 10 only. Opening a file fits other speeds to the slider, as
        // speedEndsWithinTheSlider() shows, and the world would not come back equal.
        world()->simSpeed = 1 + random() % 10;
        world()->viewSize = anyDouble(random);
        world()->viewX = anyDouble(random);
        world()->viewY = anyDouble(random);
        world()->gridWidth = anyDouble(random);
        world()->trackMode = random() % 3;
        // Twelve bodies drawn from eight names, so at least four draws repeat a name already
        // taken.
        for (int i = 0; i < 12; ++i) {
            Body* b = world()->createBody(names[random() % names.size()].c_str());
            // C++ leaves open which argument is drawn first, so one seed may give different worlds
            // with different compilers. The tests compare with an image of the world they got,
            // never with fixed numbers.
            b->position = Vector(anyDouble(random), anyDouble(random), 0);
            b->velocity = Vector(anyDouble(random), anyDouble(random), 0);
            b->mass = anyDouble(random);
            b->radius = anyDouble(random);
            // Colours that are hard to write as text: fractions from 0 to 1 with both ends
            // possible, then 1 down to 1/7, then the smallest positive float.
            b->colorR = static_cast<float>(random() % 1000) / 999.0f;
            b->colorG = 1.0f / static_cast<float>(1 + random() % 7);
            b->colorB = std::numeric_limits<float>::denorm_min();
            b->drawTrace = random() % 2;
            b->drawVector = random() % 2;
        }
    }

private slots:
    // The folder lasts for the whole class while the window is new for each test. Files of earlier
    // tests are still there, so a test writes its file before it opens it.
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init() { window = std::make_unique<AnsweredWindow>(); }
    void cleanup() { window.reset(); }

    void saveOpenAndStoreRestoreGiveTheWorldBack();
    void namesBeyondAsciiFromThePanel();
    void decimalCommaLocaleChangesNothing();
    void speedEndsWithinTheSlider_data();
    void speedEndsWithinTheSlider();
    void hostileFileOpensAndRuns();
    void manyNameLines_data();
    void manyNameLines();
    void bytesThatAreNoUtf8();
    void crlfFileReadsAsLfFile();
};

void DataFileTest::saveOpenAndStoreRestoreGiveTheWorldBack()
{
    std::mt19937_64 random(5);
    for (int round = 0; round < 8; ++round) {
        window->s_new();
        fillRandomWorld(random);
        const WorldImage written = imageOf(*world());

        QVERIFY(window->saveWorldFile(path("round.txt")));
        // Emptied before opening, so that nothing in the comparison can be left over from the
        // world that was saved.
        window->s_new();
        QVERIFY(window->openWorldFile(path("round.txt")));
        QCOMPARE(difference(imageOf(*world()), written), QString());

        // An extra body and a changed setting, both of which Restore has to undo. No s_store() is
        // called: the snapshot restored is the one that opening the file left.
        world()->createBody("Intruder");
        world()->gravityConstant = 99;
        window->s_restore();
        QCOMPARE(difference(imageOf(*world()), written), QString());
    }
}

void DataFileTest::namesBeyondAsciiFromThePanel()
{
    window->newBodyAction->trigger();
    // Pasted, as QTest cannot type these letters, and entered.
    window->nameEdit->selectAll();
    // insert() puts the text in without key events. The Return key that follows is what enters the
    // name into the world.
    window->nameEdit->insert(QString::fromUtf8("Bętelgeuse 月"));
    QTest::keyClick(window->nameEdit, Qt::Key_Return);
    // The space becomes an underscore, because a line such as "MASS name 4" in the world file
    // separates its fields by spaces.
    const QString stored = QString::fromUtf8("Bętelgeuse_月");
    QCOMPARE(QString::fromUtf8(world()->getBody(100)->name), stored);

    QVERIFY(window->saveWorldFile(path("names.txt")));
    QVERIFY(window->openWorldFile(path("names.txt")));
    // The opened body has the id 100 again. It is selected by hand so that the refresh below shows
    // its name in the edit field.
    world()->selectedId = 100;
    window->s_updatecontrols();
    QCOMPARE(window->nameEdit->text(), stored);
    // Entry 0 of the combo box is not a body, so the first body stands at 1.
    QCOMPARE(window->bodyCombo->itemText(1), stored);

    window->s_store();
    window->s_restore();
    QCOMPARE(QString::fromUtf8(world()->getBody(100)->name), stored);
}

void DataFileTest::decimalCommaLocaleChangesNothing()
{
    // Both the C library's and Qt's default locale write "1,5" for 1.5.
    const QByteArray locales = dir.filePath("locale").toUtf8();
    // localedef ends with 1 when it only had warnings and still wrote the locale, so both 0 and 1
    // count as success.
    const QByteArray make = "mkdir -p '" + locales + "' && localedef -i de_DE -f UTF-8 '" + locales
        + "/de_DE.UTF-8' >/dev/null 2>&1; test $? -le 1";
    // Tells the C library to look for locales in the test's folder, so it has to be set before
    // setlocale() is called.
    qputenv("LOCPATH", locales);
    if (std::system(make.constData()) != 0 || !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("no de_DE.UTF-8 locale: localedef (package locales) is missing");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    std::mt19937_64 random(9);
    fillRandomWorld(random);
    // Fixed after the random fill, so that the first line of the file is known and shows which
    // decimal sign was written.
    world()->gravityConstant = 1.5;
    const WorldImage written = imageOf(*world());
    // The results are kept and checked only after the locale is set back. A QVERIFY that failed
    // here would leave the function at once, and the later tests would run with the German locale.
    const bool saved = window->saveWorldFile(path("comma.txt"));
    const bool opened = window->openWorldFile(path("comma.txt"));
    window->s_restore();
    const WorldImage restored = imageOf(*world());

    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    qunsetenv("LOCPATH");
    QVERIFY(saved && opened);
    QVERIFY(contentOf(path("comma.txt")).startsWith("G 1.5\n"));
    QCOMPARE(difference(restored, written), QString());
}

void DataFileTest::speedEndsWithinTheSlider_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<double>("sliderBefore");
    QTest::addColumn<double>("expected");
    // A slider given the value it already has sends no valueChanged. With the slider at 10 and a
    // speed of 1e12, the limit gives 10 again, so the speed must be corrected without that signal.
    // The other rows that say "already" test the same.
    QTest::newRow("1e12, slider already at 10") << "1e12" << 10.0 << 10.0;
    QTest::newRow("1e12") << "1e12" << 1.0 << 10.0;
    QTest::newRow("infinity") << "inf" << 10.0 << 10.0;
    QTest::newRow("fraction truncated") << "2.5" << 1.0 << 2.0;
    QTest::newRow("fraction, slider already there") << "2.5" << 2.0 << 2.0;
    QTest::newRow("zero, slider already at 1") << "0" << 1.0 << 1.0;
    QTest::newRow("negative") << "-3" << 5.0 << 1.0;
    // NaN compares false with every number, so a plain comparison with the limits would let it
    // through. It has to end at 1.
    QTest::newRow("NaN, slider already at 1") << "nan" << 1.0 << 1.0;
    QTest::newRow("in range") << "7" << 1.0 << 7.0;
}

void DataFileTest::speedEndsWithinTheSlider()
{
    QFETCH(QString, speed);
    QFETCH(double, sliderBefore);
    QFETCH(double, expected);

    // Through Open.
    world()->simSpeed = sliderBefore;
    // Moves the slider to its starting place, on which the "already" rows depend.
    window->s_updatecontrols();
    QVERIFY(writeFile(path("speed.txt"), ("SIMSPEED " + speed + "\n").toUtf8()));
    QVERIFY(window->openWorldFile(path("speed.txt")));
    QCOMPARE(world()->simSpeed, expected);
    QCOMPARE(window->speedSlider->value(), static_cast<int>(expected));

    // Through Restore of a snapshot that holds it.
    window->s_new();
    // Set past the slider, so that the snapshot taken below holds the speed as it is, for example
    // 1e12 or -3.
    world()->simSpeed = speed.toDouble();
    if (speed == "nan")
        world()->simSpeed = kNan;
    window->s_store();
    // Puts world and slider back to the starting place after the snapshot is taken, so that
    // Restore meets the same conditions as Open did above.
    world()->simSpeed = sliderBefore;
    window->s_updatecontrols();
    window->s_restore();
    QCOMPARE(world()->simSpeed, expected);
}

void DataFileTest::hostileFileOpensAndRuns()
{
    // Each line holds a value the program cannot use as it stands: numbers that overflow, NaN, an
    // infinite view, a grid of width 0 and a track mode beyond the 0 to 2 used elsewhere in these
    // tests.
    QByteArray content = "G 1e999\nSIMSPEED 1e12\nVIEW_SIZE nan\nVIEW_X -inf\nGRID_WIDTH 0\nTRACK 7\n";
    content += "NAME " + QByteArray(10 * 1000 * 1000, 'x') + "\n";
    // 10,000 letters of two bytes each, so cutting the name to its limit happens within text
    // beyond ASCII.
    content += "NAME " + QString(10000, QChar(0x00e9)).toUtf8() + "\n";
    content += "MASS " + QByteArray(300, 'x') + " 1e999\n";
    std::mt19937_64 random(1);
    // Random bytes from a fixed seed, which can include line ends and zero bytes. The line break
    // that follows ends the last of them, so that "NAME Last" is read as a line of its own.
    for (int i = 0; i < 100000; ++i)
        content += static_cast<char>(random());
    content += "\nNAME Last\nRADIUS Last nan\nPOSITION_X Last 1e-999\n";
    QVERIFY(writeFile(path("hostile.txt"), content));

    QVERIFY(window->openWorldFile(path("hostile.txt")));
    QCOMPARE(world()->simSpeed, 10.0);
    // Shows that the reader went on past all the damage to the end of the file.
    QVERIFY(world()->getBody("Last") != nullptr);
    for (ListNode* node = world()->bodies->getHead(); node; node = node->next)
        QVERIFY(std::strlen(bodyOf(node)->name) <= static_cast<std::size_t>(kBodyNameMaxLength));
    // A tick, a refresh of the panel and a drawn picture, so that the strange values pass through
    // each part of the program that uses them.
    window->s_updateworld();
    window->s_updatecontrols();
    QVERIFY(!window->glWidget->grabFramebuffer().isNull());
}

void DataFileTest::manyNameLines_data()
{
    QTest::addColumn<bool>("distinct");
    QTest::newRow("distinct names") << true;
    QTest::newRow("one name") << false;
}

void DataFileTest::manyNameLines()
{
    // The core reads 100,000 such lines in its own test; here every panel refresh
    // also sums the energy over all pairs, so fewer bodies keep the test short.
    // Naming by walking the list would still take many minutes.
    QFETCH(bool, distinct);
    // 10,000 bodies already make about 50 million pairs for each energy sum.
    const int count = 10000;
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += distinct ? "NAME Body_" + QByteArray::number(i) + "\n" : QByteArray("NAME Twin\n");
    QVERIFY(writeFile(path("names.txt"), content));
    QVERIFY(window->openWorldFile(path("names.txt")));
    QCOMPARE(world()->bodies->getElements(), count);
    QCOMPARE(window->bodyCombo->count(), count + 1);
    // Equal names are told apart by a number: the last of the 10,000 twins has to be "Twin_9999",
    // just as the last distinct name ends in 9999.
    const QByteArray last = distinct ? "Body_9999" : "Twin_9999";
    QCOMPARE(QByteArray(bodyOf(world()->bodies->getTail())->name), last);
}

void DataFileTest::bytesThatAreNoUtf8()
{
    // A name in Latin-1 reads as the replacement letter, which then survives.
    QVERIFY(writeFile(path("latin1.txt"), "NAME Sol\xe9\nMASS Sol\xe9 4\n"));
    QVERIFY(window->openWorldFile(path("latin1.txt")));
    const Body* body = bodyOf(world()->bodies->getHead());
    // The single byte E9 is no valid UTF-8 and becomes the three bytes EF BF BD.
    QCOMPARE(QByteArray(body->name), QByteArray("Sol\xef\xbf\xbd"));
    // The MASS line holds the same bad byte. It finds the body only because both lines are decoded
    // in the same way.
    QCOMPARE(body->mass, 4.0);
}

void DataFileTest::crlfFileReadsAsLfFile()
{
    std::mt19937_64 random(3);
    fillRandomWorld(random);
    const WorldImage written = imageOf(*world());
    QVERIFY(window->saveWorldFile(path("lf.txt")));
    QByteArray crlf = contentOf(path("lf.txt"));
    // The saved file ends its lines with a bare line feed, so each one becomes a pair. A carriage
    // return left in place would stick to the last field of a line, for example to a name.
    crlf.replace("\n", "\r\n");
    QVERIFY(writeFile(path("crlf.txt"), crlf));
    QVERIFY(window->openWorldFile(path("crlf.txt")));
    QCOMPARE(difference(imageOf(*world()), written), QString());
}

QTEST_MAIN(DataFileTest)
#include "DataFileTest.moc"
