/*
 * Owns one file descriptor per object: the constructor opens it, and close(), the destructor or a
 * move assignment gives it up. Reads and writes carry their own offset, so they neither use nor
 * move the descriptor's file position. Failures come back as return values, with the reason in
 * errno for lastErrorText() to read before another call changes it.
 */
#include "platform/os/osfile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamberlo::os {

OsFile::OsFile(const QString& path, Access access) {
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    switch (access) {
    case Access::Read:
        // Non-blocking, so that a pipe put in the file's place cannot hold
        // the open; reads of a regular file are not affected.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        break;
    case Access::ReadWrite:
        fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        break;
    case Access::CreateNew:
        // O_EXCL makes the open fail when the name is taken, even by a dangling symbolic link. The
        // descriptor is write-only, so readAt() fails on it.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        break;
    }
    handle_ = fd < 0 ? kClosed : qintptr(fd);
}

OsFile::~OsFile() {
    close();
}

OsFile::OsFile(OsFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    // Without this test a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

bool OsFile::isRegularFile() const {
    struct stat st {};
    return isOpen() && ::fstat(int(handle_), &st) == 0 && S_ISREG(st.st_mode);
}

qint64 OsFile::size() const {
    struct stat st {};
    if (!isOpen() || ::fstat(int(handle_), &st) != 0)
        return -1;
    return qint64(st.st_size);
}

// May return fewer bytes than asked for, 0 at the end of the file and -1 on an error; only an
// interrupted call is repeated.
qint64 OsFile::readAt(qint64 offset, void* out, qint64 length) const {
    for (;;) {
        const ssize_t n = ::pread(int(handle_), out, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        return qint64(n);
    }
}

bool OsFile::writeAt(qint64 offset, const void* data, qint64 length) const {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = ::pwrite(int(handle_), p, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write goes on where it stopped: 4 of 10 bytes written leaves 6 to write at
        // offset + 4. Zero counts as failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        p += n;
        length -= n;
        offset += n;
    }
    return true;
}

bool OsFile::truncate(qint64 length) const {
    return ::ftruncate(int(handle_), off_t(length)) == 0;
}

void OsFile::adviseSequentialRead(qint64 length) const {
    ::posix_fadvise(int(handle_), 0, off_t(length), POSIX_FADV_SEQUENTIAL);
}

bool OsFile::sync() const {
    return ::fsync(int(handle_)) == 0;
}

void OsFile::close() {
    if (isOpen())
        ::close(int(handle_));
    handle_ = kClosed;
}

QString OsFile::lastErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace tamberlo::os
