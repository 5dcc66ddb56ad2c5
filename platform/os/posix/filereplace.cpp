#include "platform/os/filereplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamberlo::os {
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

// Writes all of `bytes`, going on after interrupted or short writes.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Temporary files of a write are named target + kTempMark + six characters.
constexpr char kTempMark[] = ".part-";

bool isTempOf(const QByteArray& entry, const QByteArray& targetName) {
    const QByteArray prefix = targetName + kTempMark;
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes what killed writes of the target left behind. The caller holds the
// directory's write lock, so no live write owns any of them.
void removeLeftovers(int dirFd, const QByteArray& targetName) {
    const int scanFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0)
        return;
    DIR* dir = ::fdopendir(scanFd);
    if (!dir) {
        ::close(scanFd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (isTempOf(name, targetName))
            ::unlinkat(dirFd, name.constData(), 0);
    }
    ::closedir(dir);
}

bool isRegular(const struct stat& st) {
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

bool replaceFile(const QString& path, const QByteArray& bytes) {
    // Our own temporary-and-rename: every write(2) result is checked, so a
    // short write (full disk, size limit) fails the whole call and the old
    // file stays as it was.
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dirName =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const QByteArray targetName = target.mid(slash + 1);

    // Writes in one directory take turns (between threads and processes): a
    // write may then remove the temporary files of killed writes without
    // touching one that is still being written. The lock goes with the
    // process, so a killed write holds nothing (a child forked meanwhile
    // shares it until it runs another program or ends).
    const int dirFd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        int locked = -1;
        while ((locked = ::flock(dirFd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0)
            removeLeftovers(dirFd, targetName);
    }

    QByteArray temp = target + kTempMark + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        struct stat old {};
        const bool hadOld = ::stat(target.constData(), &old) == 0;
        ::fchmod(fd, hadOld ? (old.st_mode & 07777) : 0644);
        ok = writeAll(fd, bytes);
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(temp.constData(), target.constData()) == 0;
        if (!ok)
            ::unlink(temp.constData());
        // The new name is only safe from a power cut once the directory is on disk.
        if (ok && dirFd >= 0)
            ::fsync(dirFd);
    }
    if (dirFd >= 0)
        ::close(dirFd); // releases the lock
    return ok;
}

bool replaceFileLeavingNoTemporary(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QFileInfo real(info.isSymLink() && !info.canonicalFilePath().isEmpty()
                             ? info.canonicalFilePath()
                             : info.absoluteFilePath());
    const QByteArray target = QFile::encodeName(real.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(real.absolutePath());

    // An unnamed file, named only once it is complete, goes with its
    // descriptor however the process ends.
    const Descriptor file(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.valid()) {
        // No unnamed files here: a named temporary file, removed again on
        // failure, where the folder allows removing it.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
        return folderLetsEntriesGo(folder) && replaceFile(path, bytes);
    }
    struct stat old {};
    const bool hadOld = ::stat(target.constData(), &old) == 0;
    if (hadOld)
        ::fchmod(file.get(), old.st_mode & 07777);
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0)
        return false;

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

bool renameReplacing(const QString& from, const QString& to) {
    // rename(2) replaces an existing target atomically.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && isRegular(st);
}

QByteArray readRegularFile(const QString& path) {
    if (path.isEmpty())
        return QByteArray();
    const QByteArray name = QFile::encodeName(path);
    // Looked at before the open, and again on what was opened: the name may
    // have been swapped for a pipe in between.
    if (!isRegularFile(path))
        return QByteArray();
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !isRegular(st)) {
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

} // namespace tamberlo::os
