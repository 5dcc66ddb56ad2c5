#pragma once

#include "platform/shell.h"

#include <QStringList>
#include <mutex>
#include <vector>

namespace tamberlo::test {

// Records what would have been opened or started instead of doing it, and
// installs itself as the process-wide shell while it lives.
class RecordingShell : public Shell {
public:
    struct Start {
        QString path;
        QStringList arguments;
    };

    RecordingShell();
    ~RecordingShell() override;

    bool openAddress(const QString& address) override;
    bool openDocument(const QString& path) override;
    bool startProgram(const QString& path, const QStringList& arguments) override;

    QStringList openedAddresses() const;
    QStringList openedDocuments() const;
    std::vector<Start> starts() const;

private:
    mutable std::mutex mutex_;
    QStringList addresses_;
    QStringList documents_;
    std::vector<Start> starts_;
};

} // namespace tamberlo::test
