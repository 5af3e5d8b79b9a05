/*
 * Checks that replaceFile swaps the whole content of a file or leaves everything as it was. The
 * tests work in temporary folders and compare the bytes, the mode and the list of names before and
 * after a call. The success cases cover a new file, a name in another case, a symbolic link and a
 * reader that is still open. The failure table checks the reported step, system text and path as
 * well.
 */
#include <platform/ReplaceFile.h>

#include <support/FileBytes.h>
#include <support/FileSizeLimit.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// Gives the text of an errno value in the same locale as the process, so the table can hold error
// numbers and not messages.
QString systemText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Every name in the folder, hidden ones too: a temporary file left behind shows here.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. The struct starts
// zeroed, so a path that cannot be read gives 0.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The mask can only be read by setting it, so it is set to 0 and put back at once. Files that
// another thread creates in between would get too wide a mode.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    // The framework makes a new fixture object for each test, so each one starts with an empty
    // folder.
    QTemporaryDir tmp;
    QString path(const QString& name) const { return tmp.path() + u'/' + name; }
};

TEST_F(ReplaceFileTest, ReplacesTheBytesAndKeepsTheMode) {
    writeBytes(path(u"SHARED.DAT"_s), "old bytes");
    ::chmod(QFile::encodeName(path(u"SHARED.DAT"_s)).constData(), 0640);

    plat::ReplaceError error;
    ASSERT_TRUE(plat::replaceFile(path(u"SHARED.DAT"_s), "new", &error)) << error.text.toStdString();
    ASSERT_TRUE(plat::replaceFile(path(u"NEW.DAT"_s), "created", &error)) << error.text.toStdString();

    EXPECT_EQ(readBytes(path(u"SHARED.DAT"_s)), "new");
    EXPECT_EQ(modeOf(path(u"SHARED.DAT"_s)), mode_t(0640));
    EXPECT_EQ(readBytes(path(u"NEW.DAT"_s)), "created");
    // With a umask of 022 this is 0644. A temporary file's private 0600 carried over to the new
    // file would fail here.
    EXPECT_EQ(modeOf(path(u"NEW.DAT"_s)), mode_t(0666 & ~currentUmask())) << "a new file gets the usual mode";
    EXPECT_EQ(namesIn(tmp.path()), (QStringList{u"NEW.DAT"_s, u"SHARED.DAT"_s})) << "no temporary file stays";
}

TEST_F(ReplaceFileTest, FindsTheFileWhateverTheCaseAndKeepsASymbolicLink) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir(u"Data"_s));
    writeBytes(path(u"Data/Numwrite.ini"_s), "old");
    ASSERT_TRUE(QFile::link(path(u"Data/Numwrite.ini"_s), path(u"link.ini"_s)));

    // Both the folder and the file name differ in case from those on disk. The existing file must
    // be replaced, and the list of names shows that no second one was made beside it.
    ASSERT_TRUE(plat::replaceFile(path(u"DATA/NUMWRITE.INI"_s), "by case"));
    EXPECT_EQ(readBytes(path(u"Data/Numwrite.ini"_s)), "by case");
    EXPECT_EQ(namesIn(path(u"Data"_s)), QStringList{u"Numwrite.ini"_s});

    plat::ReplaceError error;
    ASSERT_TRUE(plat::replaceFile(path(u"link.ini"_s), "through the link", &error));
    // Putting the new file at the link's own path would turn the link into a plain file and leave
    // the target old.
    EXPECT_TRUE(QFileInfo(path(u"link.ini"_s)).isSymLink());
    EXPECT_EQ(readBytes(path(u"Data/Numwrite.ini"_s)), "through the link");
    EXPECT_EQ(namesIn(path(u"Data"_s)), QStringList{u"Numwrite.ini"_s});
}

TEST_F(ReplaceFileTest, AReaderThatHoldsTheOldFileKeepsReadingIt) {
    const QString file = path(u"EOS.DAT"_s);
    writeBytes(file, "first half|second half");
    QFile reader(file);
    // Without buffering the first read takes just 11 bytes from the file. A buffer could already
    // hold the rest, and the later read would prove nothing about the file on disk.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    EXPECT_EQ(reader.read(11), "first half|");

    ASSERT_TRUE(plat::replaceFile(file, "replaced"));
    // An open descriptor stays with the file it was opened on. This holds when a new file takes
    // over the name, but not when the old file is cut and written again.
    EXPECT_EQ(reader.readAll(), "second half") << "the open file is the old one to its end";
    EXPECT_EQ(readBytes(file), "replaced") << "a new open finds the new file";
}

// A failure leaves the file that stood there, and nothing beside it, as it was.
TEST_F(ReplaceFileTest, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    struct Case {
        const char* name;
        QString target; // relative to the folder
        plat::ReplaceError::Step step;
        int err;
        // Prepares the fresh folder before its names and bytes are noted, so what it makes counts
        // as the state to keep.
        std::function<void(const QString& dir)> setUp;
        rlim_t sizeLimit = 0;      // files of the process grow no further (0: no limit)
        bool needsNonRoot = false; // root writes into a read-only folder all the same
    };
    const QByteArray old = "the old file";
    // Larger than the 1024 bytes allowed in the size-limit row, so that write stops partway with
    // EFBIG.
    const QByteArray big(4096, 'x');
    const std::vector<Case> cases = {
        {"the target is a folder", u"EOS.DAT"_s, plat::ReplaceError::Write, EISDIR,
         [](const QString& dir) { QDir(dir).mkdir(u"EOS.DAT"_s); }},
        {"the folder is a file", u"notafolder/EOS.DAT"_s, plat::ReplaceError::Create, ENOTDIR,
         [&](const QString& dir) { writeBytes(dir + u"/notafolder"_s, old); }},
        {"the folder is missing", u"missing/EOS.DAT"_s, plat::ReplaceError::Create, ENOENT,
         [](const QString&) {}},
        {"the disk takes no more", u"EOS.DAT"_s, plat::ReplaceError::Write, EFBIG,
         [&](const QString& dir) { writeBytes(dir + u"/EOS.DAT"_s, old); }, 1024},
        {"the folder is read-only", u"ro/EOS.DAT"_s, plat::ReplaceError::Create, EACCES,
         [&](const QString& dir) {
             QDir(dir).mkdir(u"ro"_s);
             writeBytes(dir + u"/ro/EOS.DAT"_s, old);
             ::chmod(QFile::encodeName(dir + u"/ro"_s).constData(), 0555);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        QTemporaryDir dir;
        c.setUp(dir.path());
        const QString target = dir.path() + u'/' + c.target;
        const QString folder = QFileInfo(target).absolutePath();
        // Taken after setUp and compared after the call. For the missing folder both lists are
        // empty, which also shows that the call did not create it.
        const QStringList before = namesIn(folder);
        const QByteArray oldBytes = readBytes(target);

        plat::ReplaceError error;
        {
            // The inner block ends the limit's lifetime before the checks. A row with 0 never
            // creates the limit.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(plat::replaceFile(target, big, &error));
        }
        EXPECT_EQ(error.step, c.step);
        EXPECT_EQ(error.text, systemText(c.err));
        EXPECT_EQ(error.path, target);
        EXPECT_EQ(readBytes(target), oldBytes);
        // Compared first, then the folder gets mode 0755 back, since a read-only folder would keep
        // QTemporaryDir from deleting the file in it.
        EXPECT_EQ(namesIn(folder), before);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

} // namespace
