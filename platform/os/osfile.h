#pragma once

#include <QString>
#include <QtGlobal>

namespace tamberlo::os {

// A file of the operating system, read and written at explicit offsets, so
// that threads may write disjoint ranges of one file at once. Closed when it
// goes.
class OsFile {
public:
    enum class Access {
        // An existing file, for reading; a pipe put in its place does not
        // hold the open.
        Read,
        // An existing file, for reading and writing.
        ReadWrite,
        // A new file, for writing; fails when the name exists.
        CreateNew,
    };

    OsFile() = default;
    OsFile(const QString& path, Access access);
    ~OsFile();
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    bool isOpen() const { return handle_ != kClosed; }
    // A regular file on disk: not a directory, pipe or device.
    bool isRegularFile() const;
    // The current length; -1 when it cannot be told.
    qint64 size() const;
    // Reads up to `length` bytes at `offset`: the count read, 0 at the end,
    // -1 on an error.
    qint64 readAt(qint64 offset, void* out, qint64 length) const;
    // Writes all of `length` bytes at `offset`, going on after short writes.
    bool writeAt(qint64 offset, const void* data, qint64 length) const;
    bool truncate(qint64 length) const;
    // Tells the system that the first `length` bytes are read once, in order.
    void adviseSequentialRead(qint64 length) const;
    // Waits until the contents are on the disk.
    bool sync() const;
    void close();

    // The system's words for the last failure of this thread.
    static QString lastErrorText();

private:
    static constexpr qintptr kClosed = -1;
    qintptr handle_ = kClosed; // a descriptor or a handle
};

} // namespace tamberlo::os
