#include "support/undeletablefile.h"

#include <QFile>

namespace tamberlo::test {

// Qt opens files on Windows sharing reading and writing but not deleting, so
// an open handle is enough, as with a program that is running.
struct UndeletableFile::State {
    QFile file;
};

UndeletableFile::UndeletableFile(const QString& file) : state_(new State) {
    state_->file.setFileName(file);
    state_->file.open(QIODevice::ReadOnly);
}

UndeletableFile::~UndeletableFile() = default;

bool UndeletableFile::holds() const {
    return state_->file.isOpen();
}

} // namespace tamberlo::test
