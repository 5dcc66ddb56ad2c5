/*
 * Blocks deletion through the parent directory, because removing a name needs write permission
 * there and not on the file. Permissions do not bind root, so for root the file's immutable flag
 * is set too, and State remembers whether that worked, for holds() and for the undoing.
 */
#include "support/undeletablefile.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tamberlo::test {

namespace {

bool setImmutable(const QString& file, bool on) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Setting replaces the whole flag set, so the present flags are read first and only this bit
    // changes.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

} // namespace

struct UndeletableFile::State {
    QString file;
    QString dir;
    bool immutable = false;
};

UndeletableFile::UndeletableFile(const QString& file)
    : state_(new State{file, QFileInfo(file).absolutePath()}) {
    QFile::setPermissions(state_->dir, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() == 0)
        state_->immutable = setImmutable(file, true);
}

UndeletableFile::~UndeletableFile() {
    if (state_->immutable)
        setImmutable(state_->file, false);
    // Gives the directory owner-only access, whatever its mode was before.
    QFile::setPermissions(state_->dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool UndeletableFile::holds() const {
    return ::geteuid() != 0 || state_->immutable;
}

} // namespace tamberlo::test
