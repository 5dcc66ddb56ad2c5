#include "newsspoof/core/picturefile.h"

#include "common/files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamberlo::newsspoof {
namespace {

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

bool isRegularFile(const struct stat& st) {
    return S_ISREG(st.st_mode);
}

// An append-only or immutable folder lets no entry be renamed or removed: a
// temporary name made there could never go again.
bool folderLetsEntriesGo(const QByteArray& folder) {
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return false;
    int flags = 0;
    if (::ioctl(dir.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return true; // the file system keeps no such flags
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
}

// Gives the unnamed file `fd` a fresh name beside `target`; empty on failure.
QByteArray linkUnderTemporaryName(const QByteArray& fdPath, const QByteArray& target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return name;
        if (errno != EEXIST)
            return QByteArray();
    }
    return QByteArray();
}

} // namespace

QByteArray readPictureFile(const QString& path) {
    if (path.isEmpty())
        return QByteArray();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !isRegularFile(st))
        return QByteArray();
    // Not blocking on open, and checked again on what was opened: the name
    // may have been swapped for a pipe in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    if (::fstat(fd, &st) != 0 || !isRegularFile(st)) {
        ::close(fd);
        return QByteArray();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

bool writePictureFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    // A link is written through, as a write in place would: the file it
    // points to gets the new content and the link stays.
    const QFileInfo real(info.isSymLink() && !info.canonicalFilePath().isEmpty()
                             ? info.canonicalFilePath()
                             : info.absoluteFilePath());
    const QByteArray target = QFile::encodeName(real.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(real.absolutePath());

    const Descriptor file(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.valid()) {
        // No unnamed files here: a named temporary file, removed again on
        // failure, where the folder allows removing it.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
        return folderLetsEntriesGo(folder) && writeWholeFile(path, bytes);
    }
    struct stat old {};
    const bool hadOld = ::stat(target.constData(), &old) == 0;
    if (hadOld)
        ::fchmod(file.get(), old.st_mode & 07777);
    if (!writeAllToDescriptor(file.get(), bytes) || ::fsync(file.get()) != 0)
        return false; // the unnamed file goes with its descriptor

    const QByteArray fdPath = "/proc/self/fd/" + QByteArray::number(file.get());
    if (!hadOld) {
        if (::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, target.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
        // Made by someone else meanwhile: replaced like an old file.
    }
    // Replacing takes a temporary name renamed over the old file; that name
    // is made only where it can be removed again should the rename fail.
    if (!folderLetsEntriesGo(folder))
        return false;
    const QByteArray temporary = linkUnderTemporaryName(fdPath, target);
    if (temporary.isEmpty())
        return false;
    if (::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace tamberlo::newsspoof
