#include "platform/os/filereplace.h"

#include "platform/os/osfile.h"
#include "platform/os/windows/widepath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <windows.h>

namespace tamberlo::os {
namespace {

// Temporary files of a write are named target + kTempMark + six characters.
const QString kTempMark = QStringLiteral(".part-");

bool isTempOf(const QString& entry, const QString& targetName) {
    const QString prefix = targetName + kTempMark;
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The writes of one directory take turns through a lock on a file of the
// user's temporary folder named after the directory (a directory itself
// cannot be locked here). The lock goes with the handle, and the system
// drops it when a killed process's handles close.
class DirectoryLock {
public:
    explicit DirectoryLock(const QString& directory) {
        const QByteArray key =
            QCryptographicHash::hash(QDir::cleanPath(directory).toLower().toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex()
                .left(24);
        const QString lockPath = QDir::tempPath() + QStringLiteral("/tamberlo-write-") +
                                 QString::fromLatin1(key) + QStringLiteral(".lock");
        handle_ = ::CreateFileW(widePath(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            return;
        OVERLAPPED o{};
        locked_ = ::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &o);
    }
    ~DirectoryLock() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_); // releases the lock
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool locked() const { return locked_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool locked_ = false;
};

// Removes what killed writes of the target left behind. The caller holds the
// directory's write lock, so no live write owns any of them.
void removeLeftovers(const QString& directory, const QString& targetName) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = widePath(directory + u'/' + targetName + kTempMark + u'*');
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (isTempOf(name, targetName))
            ::DeleteFileW(widePath(directory + u'/' + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

QString randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// Puts the complete temporary file in the target's place with one rename that
// replaces: a reader sees the old file or the new one, never neither.
// (ReplaceFileW would keep the old file's attributes, but it works in steps,
// and a reader can come between them and find no file or an empty one.)
bool putInPlaceOnce(const std::wstring& from, const std::wstring& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// A reader that opened the old file without letting it be deleted (a virus
// scanner, another program's plain open) holds the name for a moment: the
// replacement is tried again for up to a fifth of a second.
bool putInPlace(const QString& temp, const QString& target) {
    const std::wstring from = widePath(temp);
    const std::wstring to = widePath(target);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (putInPlaceOnce(from, to))
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)
            return false;
        ::Sleep(10);
    }
    return false;
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString directory = info.absolutePath();
    const QString targetName = info.fileName();
    const QString target = info.absoluteFilePath();

    DirectoryLock lock(directory);
    if (lock.locked())
        removeLeftovers(directory, targetName);

    QString temp;
    OsFile file;
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        temp = target + kTempMark + randomSuffix();
        file = OsFile(temp, OsFile::Access::CreateNew);
        if (!file.isOpen() && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (!file.isOpen())
        return false;
    bool ok = file.writeAt(0, bytes.constData(), bytes.size()) && file.sync();
    file.close();
    ok = ok && putInPlace(temp, target);
    if (!ok)
        ::DeleteFileW(widePath(temp).c_str());
    return ok;
}

bool replaceFileLeavingNoTemporary(const QString& path, const QByteArray& bytes) {
    // Windows cannot give a file its name only once it is complete: the
    // temporary name of a killed write goes at the next write of the file.
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        return replaceFile(info.canonicalFilePath(), bytes);
    return replaceFile(path, bytes);
}

bool renameReplacing(const QString& from, const QString& to) {
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool isRegularFile(const QString& path) {
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

QByteArray readRegularFile(const QString& path) {
    if (path.isEmpty() || !isRegularFile(path))
        return QByteArray();
    const OsFile file(path, OsFile::Access::Read);
    const qint64 size = file.size();
    if (!file.isRegularFile() || size < 0)
        return QByteArray();
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.readAt(done, bytes.data() + done, size - done);
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break; // cut short meanwhile
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace tamberlo::os
