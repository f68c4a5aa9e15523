#pragma once

// What users have handed to Open and to orbitelle-run: things that are not
// files, files that are not world files, and world files with lines the
// reader skips or values the panel would refuse. Each with the one message
// both must give and, when it opens, the world it must give.

#include "World.h"
#include "WorldText.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

struct HostileFile {
    QString name;
    QString path;
    bool opens = false;
    /// The warning (the window) or the complaint (the runner); empty for none.
    QString message;
    /// When it opens: the text of the world it gives.
    QString world;
};
Q_DECLARE_METATYPE(HostileFile)

class HostileFiles {
public:
    QList<HostileFile> all;
    QString problem;

    bool make()
    {
        if (!dir.isValid())
            return fail("no temporary folder");

        const QString fifo = dir.filePath("pipe.orbitelle");
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            return fail("mkfifo failed");
        refused("a pipe without writer", fifo, "Cannot open " + fifo + ": it is a pipe, not a file.");
        refused("/dev/zero", "/dev/zero", "Cannot open /dev/zero: it is a device, not a file.");
        refused("a folder", dir.path(), "Cannot open " + dir.path() + ": it is a folder.");

        // Sparse: a size past the bound costs no disk.
        const QString huge = dir.filePath("huge.orbitelle");
        QFile hugeFile(huge);
        if (!hugeFile.open(QIODevice::WriteOnly) || !hugeFile.write(kWorld) || !hugeFile.resize((qint64(1) << 30) + 1))
            return fail("cannot make a sparse file");
        hugeFile.close();
        refused("a file over 1 GiB", huge, "Cannot open " + huge + ": it is larger than 1 GiB.");

        std::mt19937 random(17);
        QByteArray bytes(100 * 1000, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        notAWorldFile("random bytes", "random.orbitelle", bytes);
        QByteArray numbers;
        for (int i = 0; numbers.size() < 1000 * 1000; ++i)
            numbers += QByteArray::number(i) + " " + QByteArray::number(random() % 1000 * 0.25) + "\n";
        notAWorldFile("numbers only", "numbers.orbitelle", numbers);
        notAWorldFile("lower-case keys", "lower.orbitelle", "g 1\nname Rock\nmass Rock 2\n");

        // kWorld has 12 lines; what is added begins at line 13.
        // The comment at the top is the world's note, kept; the one after the blank line is not.
        opens("comments only", "comments.orbitelle", "# nothing yet\n\n#  G 5\n", "", "# nothing yet\n");
        opens("misspelled key", "misspelled.orbitelle", "POSITON_X Rock 50\n",
            "1 line of %1 was not understood and was skipped:\nline 13: POSITON_X Rock 50", "");
        opens("not a number", "nan.orbitelle", "VELOCITY_Y Rock abc\nMASS Rock 3\nRADIUS Rocky 1\n",
            "2 lines of %1 were not understood and were skipped:\nline 13: VELOCITY_Y Rock abc\n"
            "line 15: RADIUS Rocky 1 (no body of this name above it)",
            "MASS Rock 3\n");
        opens("negative mass", "negative.orbitelle", "MASS Rock -5\nCOLOR_R Rock 2\n",
            "2 values were loaded that the panel would refuse:\nline 13: MASS Rock -5 (below 0)\n"
            "line 14: COLOR_R Rock 2 (outside 0 to 1)",
            "MASS Rock -5\nCOLOR_R Rock 2\n");
        const QByteArray misread = "MASS Rock 0,5\nPOSITION_X Rock 0x10\nNAME Rock\nMASS Rock 12abc\n";
        opens("numbers read in part and a second name", "misread.orbitelle", misread,
            "4 lines of %1 were not read as written:\n"
            "line 13: read 0 from \"0,5\"; the rest of the field was ignored\n"
            "line 14: read 16 from \"0x10\", a hexadecimal number\n"
            "line 15: a second body named Rock is named Rock_; the lines for Rock change the first Rock\n"
            "line 16: read 12 from \"12abc\"; the rest of the field was ignored",
            misread);
        return true;
    }

private:
    // A comment, a world section and one body: what the added lines build on.
    static constexpr const char* kWorld = "# A rock, alone\n"
                                          "G 2\nSIMSPEED 1\nVIEW_SIZE 30\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\n\n"
                                          "NAME Rock\nPOSITION_X Rock 10\nMASS Rock 2\n";

    QTemporaryDir dir;

    bool fail(const char* what)
    {
        problem = what;
        return false;
    }

    void refused(const char* name, const QString& path, const QString& message)
    {
        all.append({name, path, false, message, QString()});
    }

    void notAWorldFile(const char* name, const char* file, const QByteArray& content)
    {
        const QString path = dir.filePath(file);
        write(path, content);
        refused(name, path, path + " is not a world file.");
    }

    /// `added` after kWorld, or alone when `message` and `applied` are empty and
    /// the name says "only"; `applied` is what of it the world keeps.
    void opens(const char* name, const char* file, const QByteArray& added, const QString& message,
               const QByteArray& applied)
    {
        const bool alone = QByteArray(name).endsWith("only");
        const QString path = dir.filePath(file);
        write(path, alone ? added : kWorld + added);
        World world;
        const QByteArray kept = alone ? applied : kWorld + applied;
        readWorldText(world, std::string(kept.constData(), static_cast<std::size_t>(kept.size())));
        all.append({name, path, true, message.contains("%1") ? message.arg(path) : message,
            QString::fromStdString(worldText(world))});
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
};

/// What is at `path` itself, a link not followed: "link", "character device",
/// "pipe", "file", "folder", "missing" or "other".
inline QString kindAt(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    if (S_ISLNK(status.st_mode))
        return "link";
    if (S_ISCHR(status.st_mode))
        return "character device";
    if (S_ISFIFO(status.st_mode))
        return "pipe";
    if (S_ISREG(status.st_mode))
        return "file";
    return S_ISDIR(status.st_mode) ? "folder" : "other";
}

/// Where users have asked Save As and orbitelle-run to write: places that are
/// not a plain file, which a write must never replace. A target that is a
/// device or a pipe is refused by the window and written into by the runner;
/// a link stays a link, and the file it points to is written.
struct WriteTarget {
    QString name;
    QString path;
    /// What `path` is before and must still be after the write (kindAt).
    QString kind;
    /// Written through (a link): the file that must then hold the text.
    /// Empty for a device or a pipe.
    QString writtenFile;
    bool isPipe = false;
};
Q_DECLARE_METATYPE(WriteTarget)

class WriteTargets {
public:
    QList<WriteTarget> all;
    QString problem;
    /// Why there is no device node row (mknod needs root); empty when there is one.
    QString noDevice;

    bool make()
    {
        if (!dir.isValid()) {
            problem = "no temporary folder";
            return false;
        }
        // A null device of our own: what /dev/null is, in a folder of the test's.
        const QString device = dir.filePath("null-device");
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
            all.append({"a device node", device, "character device", QString()});
            link("a link to the device node", "device-link", device, "character device");
        } else {
            noDevice = "mknod failed (not root?): no device node to write to";
        }
        const QString fifo = dir.filePath("fifo");
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) {
            problem = "mkfifo failed";
            return false;
        }
        all.append({"a FIFO", fifo, "pipe", QString(), true});

        const QString file = dir.filePath("pointed-to.txt");
        QFile old(file);
        if (!old.open(QIODevice::WriteOnly) || old.write("old\n") != 4) {
            problem = "cannot write a file";
            return false;
        }
        old.close();
        link("a link to a file", "file-link.txt", file, "file");
        link("a link to a file not there yet", "new-link.txt", dir.filePath("not-yet.txt"), "missing");
        return problem.isEmpty();
    }

private:
    QTemporaryDir dir;

    void link(const char* name, const char* at, const QString& to, const QString& toKind)
    {
        const QString path = dir.filePath(at);
        if (!QFile::link(to, path)) {
            problem = QString("cannot make the link %1").arg(at);
            return;
        }
        const bool written = toKind == "file" || toKind == "missing";
        all.append({name, path, "link", written ? to : QString(), false});
    }
};

/// Reads a FIFO on a thread of its own, as a shell's reader at the other end
/// of a pipe would, until the writer closes it.
class FifoReader {
public:
    explicit FifoReader(const QString& path) : path(QFile::encodeName(path))
    {
        reader = std::thread([this] {
            const int fd = ::open(this->path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                finished = true;
                return;
            }
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                got.append(buffer, n);
            ::close(fd);
            finished = true;
        });
    }

    /// What arrived. A writer that never came is stood in for, so the reader
    /// ends; call once, after the writer is done.
    QByteArray take()
    {
        while (!finished) {
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reader.join();
        return got;
    }

    ~FifoReader()
    {
        if (reader.joinable())
            take();
    }

private:
    QByteArray path;
    QByteArray got;
    std::atomic<bool> finished{false};
    std::thread reader;
};
