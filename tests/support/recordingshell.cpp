/*
 * Stands in for the process-wide shell: each override logs its arguments and returns true, so the
 * calling code carries on as after a success. One mutex guards the three lists and the getters
 * return copies, so a test can read them while another thread is still recording.
 */
#include "recordingshell.h"

namespace tamberlo::test {

RecordingShell::RecordingShell() {
    setShellForTesting(this);
}

RecordingShell::~RecordingShell() {
    // Leaves no shell installed instead of putting back an earlier one, so two of these should not
    // overlap.
    setShellForTesting(nullptr);
}

bool RecordingShell::openAddress(const QString& address) {
    std::lock_guard lock(mutex_);
    addresses_ << address;
    return true;
}

bool RecordingShell::openDocument(const QString& path) {
    std::lock_guard lock(mutex_);
    documents_ << path;
    return true;
}

bool RecordingShell::startProgram(const QString& path, const QStringList& arguments) {
    std::lock_guard lock(mutex_);
    starts_.push_back({path, arguments});
    return true;
}

QStringList RecordingShell::openedAddresses() const {
    std::lock_guard lock(mutex_);
    return addresses_;
}

QStringList RecordingShell::openedDocuments() const {
    std::lock_guard lock(mutex_);
    return documents_;
}

std::vector<RecordingShell::Start> RecordingShell::starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
}

} // namespace tamberlo::test
