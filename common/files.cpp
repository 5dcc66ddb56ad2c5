#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamberlo {

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

BoundedRead readRegularFile(const QString& path, qint64 maxBytes) {
    BoundedRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    if (!info.isFile()) {
        result.outcome = BoundedRead::NotAFile;
        return result;
    }
    if (info.size() > maxBytes) {
        result.outcome = BoundedRead::TooLarge;
        return result;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    // A file that grows while it is read is still cut at the bound.
    QByteArray bytes = f.read(std::min(info.size(), maxBytes) + 1);
    if (bytes.size() > maxBytes) {
        result.outcome = BoundedRead::TooLarge;
        return result;
    }
    if (f.error() != QFileDevice::NoError) {
        result.outcome = BoundedRead::Unreadable;
        return result;
    }
    result.outcome = BoundedRead::Read;
    result.bytes = std::move(bytes);
    return result;
}

namespace {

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

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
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
        ok = writeAllToDescriptor(fd, bytes);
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

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool deleteFile(const QString& path) {
    return QFile::remove(path);
}

bool renameFile(const QString& from, const QString& to) {
    // rename(2) replaces an existing target atomically.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool writeAllToDescriptor(int fd, const QByteArray& bytes) {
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

} // namespace tamberlo
