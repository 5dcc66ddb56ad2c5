// Saving a picture where POSIX file systems refuse or limit writes: a
// read-only file, a size limit reached part way, folders and files with inode
// flags, a symbolic link. The portable save rules are in newsspoof_rules_test.
#include "newsspoof/core/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tamberlo;
using namespace tamberlo::newsspoof;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PictureFile, AReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.jpg"));
    ASSERT_TRUE(writePictureFile(locked, "old"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    EXPECT_FALSE(writePictureFile(locked, "new"));
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

// The file-size limit makes the write fail after the first 64 KiB: neither
// a new name nor an old file may end up holding part of the picture.
TEST(PictureFile, AWriteThatFailsPartWayLeavesNoPartialFile) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.jpg"));
    const QString old = dir.filePath(QStringLiteral("old.jpg"));
    ASSERT_TRUE(writePictureFile(old, "old"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool freshWritten = writePictureFile(fresh, QByteArray(813174, 'x'));
    const bool oldWritten = writePictureFile(old, QByteArray(813174, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(freshWritten);
    EXPECT_FALSE(oldWritten);
    EXPECT_FALSE(QFile::exists(fresh));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.jpg")});
}

namespace {

// Sets an inode flag (append-only, immutable) on a path while it lives.
class InodeFlag {
public:
    InodeFlag(const QString& path, int flag) : path_(QFile::encodeName(path)), flag_(flag) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        set_ = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
               (flags |= flag_, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
    }
    ~InodeFlag() {
        if (!set_)
            return;
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~flag_;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    bool isSet() const { return set_; }

private:
    QByteArray path_;
    int flag_;
    bool set_ = false;
};

} // namespace

// Folders and files that refuse the rename or the new name: the save fails
// and the folder holds exactly what it held before.
TEST(PictureFile, AFailedSaveLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool oldFile;  // "x.jpg" exists before the save
        bool onFolder; // the flag goes on the folder, else on "x.jpg"
        int flag;
    };
    const Case cases[] = {
        {"append-only folder, name taken", true, true, FS_APPEND_FL},
        {"folder that takes no new entries, name taken", true, true, FS_IMMUTABLE_FL},
        {"folder that takes no new entries, new name", false, true, FS_IMMUTABLE_FL},
        {"immutable old file", true, false, FS_IMMUTABLE_FL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("x.jpg"));
        if (c.oldFile) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        bool saved = true;
        {
            const InodeFlag flag(c.onFolder ? dir.path() : target, c.flag);
            if (!flag.isSet())
                GTEST_SKIP() << "this file system or user cannot set inode flags";
            saved = writePictureFile(target, QByteArray(813174, 'x'));
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
        if (c.oldFile) {
            EXPECT_EQ(fileBytes(target), QByteArray("old"));
        }
    }
}

TEST(PictureFile, AFolderThatOnlyGrowsStillTakesANewName) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("新闻.jpg"));
    bool saved = false;
    {
        const InodeFlag flag(dir.path(), FS_APPEND_FL);
        if (!flag.isSet())
            GTEST_SKIP() << "this file system or user cannot set inode flags";
        saved = writePictureFile(target, QByteArray("BM-new"));
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(fileBytes(target), QByteArray("BM-new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("新闻.jpg")});
}

TEST(PictureFile, ALinkIsWrittenThrough) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.jpg"));
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(writePictureFile(file, "old"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(writePictureFile(link, "BM-new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(file), QByteArray("BM-new"));
}
