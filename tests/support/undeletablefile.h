#pragma once

#include <QString>
#include <memory>

namespace tamberlo::test {

// Keeps a file from being deleted while it lives, as a running program keeps
// its own file on Windows; undone when it goes. On Linux: a read-only folder,
// and for root (who may write anywhere) the immutable attribute; on Windows:
// the file held open without leave to delete it.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString& file);
    ~UndeletableFile();
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    // False where this system cannot keep the file (a file system without
    // the immutable attribute, for root).
    bool holds() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tamberlo::test
