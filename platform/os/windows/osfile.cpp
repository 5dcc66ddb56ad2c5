/*
 * Does positioned file work through one Win32 handle, kept as an integer and owned by the object.
 * Each read or write passes its offset in an OVERLAPPED from at(); the handle is opened without
 * FILE_FLAG_OVERLAPPED, so the calls still finish before they return. The reason for a failure
 * stays in GetLastError(), which lastErrorText() must read before another call replaces it.
 */
#include "platform/os/osfile.h"

#include "platform/os/windows/widepath.h"

#include <algorithm>
#include <windows.h>

namespace tamberlo::os {
namespace {

HANDLE handleOf(qintptr h) {
    return reinterpret_cast<HANDLE>(h);
}

OVERLAPPED at(qint64 offset) {
    OVERLAPPED o{};
    // The 64-bit offset travels as two halves: 5 GiB is 0x140000000, which gives Offset 0x40000000
    // and OffsetHigh 1.
    o.Offset = DWORD(quint64(offset) & 0xffffffffu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

// One call moves at most this much.
constexpr qint64 kChunk = qint64(1) << 30;

} // namespace

OsFile::OsFile(const QString& path, Access access) {
    DWORD desired = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (access) {
    case Access::Read:
        break;
    case Access::ReadWrite:
        desired = GENERIC_READ | GENERIC_WRITE;
        break;
    case Access::CreateNew:
        desired = GENERIC_WRITE;
        // Fails with ERROR_FILE_EXISTS when the name is taken, which replaceFile() takes as the
        // sign to try another name.
        disposition = CREATE_NEW;
        break;
    }
    // Others may read, write, rename and delete meanwhile, as on POSIX.
    const HANDLE h = ::CreateFileW(widePath(path).c_str(), desired,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = h == INVALID_HANDLE_VALUE ? kClosed : reinterpret_cast<qintptr>(h);
}

OsFile::~OsFile() {
    close();
}

OsFile::OsFile(OsFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

bool OsFile::isRegularFile() const {
    if (!isOpen() || ::GetFileType(handleOf(handle_)) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handleOf(handle_), &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

qint64 OsFile::size() const {
    LARGE_INTEGER size{};
    if (!isOpen() || !::GetFileSizeEx(handleOf(handle_), &size))
        return -1;
    return qint64(size.QuadPart);
}

qint64 OsFile::readAt(qint64 offset, void* out, qint64 length) const {
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    // The length is capped before the cast, since 4 GiB as a DWORD would be 0; callers must expect
    // short reads. A read starting at or past the end fails with ERROR_HANDLE_EOF, which becomes 0
    // as on POSIX.
    if (!::ReadFile(handleOf(handle_), out, DWORD(std::min(length, kChunk)), &got, &o))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return qint64(got);
}

bool OsFile::writeAt(qint64 offset, const void* data, qint64 length) const {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        OVERLAPPED o = at(offset);
        DWORD put = 0;
        // Large data goes in pieces: 2.5 GiB takes writes of 1, 1 and 0.5 GiB, if none is cut
        // short.
        if (!::WriteFile(handleOf(handle_), p, DWORD(std::min(length, kChunk)), &put, &o) ||
            put == 0)
            return false;
        p += put;
        length -= put;
        offset += put;
    }
    return true;
}

bool OsFile::truncate(qint64 length) const {
    LARGE_INTEGER to{};
    to.QuadPart = length;
    // SetEndOfFile cuts or extends at the file pointer, so the pointer moves first; readAt() and
    // writeAt() bring their own offsets and do not depend on it.
    return ::SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN) &&
           ::SetEndOfFile(handleOf(handle_));
}

void OsFile::adviseSequentialRead(qint64) const {
    // The cache manager sees the order for itself.
}

bool OsFile::sync() const {
    // Needs a handle opened for writing: on one from Access::Read the flush is refused.
    return ::FlushFileBuffers(handleOf(handle_));
}

void OsFile::close() {
    // A closed object makes no system call here, so replaceFile() can still read the error of a
    // failed open after move-assigning it.
    if (isOpen())
        ::CloseHandle(handleOf(handle_));
    handle_ = kClosed;
}

QString OsFile::lastErrorText() {
    return qt_error_string(int(::GetLastError()));
}

} // namespace tamberlo::os
