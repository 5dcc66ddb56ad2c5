/*
 * Runs one download at a time and completes it: the file is fetched under a temporary name,
 * checked, renamed to its final name and started. start() stores the item and its hooks, and
 * taskEnded() uses them when the session signals its end. The session's two error signals only
 * show a message.
 */
#include "launcher/catalogue/tooldownloads.h"

#include "common/files.h"
#include "launcher/catalogue/tooldownloadtexts.h"
#include "platform/executablecheck.h"
#include "platform/shell.h"
#include "skin/dialogs.h"

#include <QCoreApplication>
#include <QPointer>

namespace tamberlo::launcher {

namespace {

QString temporaryOf(const QString& target) {
    return target + QStringLiteral(".tmp");
}

void showError(const QString& text) {
    dialogs().plainMessage(text, tooldownloadtext::kMessageTitle, PlainIcon::Error);
}

} // namespace

namespace {
QPointer<ToolDownloads>& currentInstance() {
    static QPointer<ToolDownloads> current;
    return current;
}
} // namespace

ToolDownloads& ToolDownloads::instance() {
    // The QPointer turns null when the object is deleted, by its parent or by destroyInstance(),
    // so a later call makes a new one instead of returning a dangling reference.
    QPointer<ToolDownloads>& current = currentInstance();
    if (!current)
        current = new ToolDownloads(QCoreApplication::instance());
    return *current;
}

void ToolDownloads::destroyInstance() {
    delete currentInstance().data();
}

ToolDownloads::ToolDownloads(QObject* parent) : QObject(parent) {
    connect(&session_, &DownloadSession::fileExists, this,
            [] { showError(tooldownloadtext::kFileExists); });
    connect(&session_, &DownloadSession::threadFailed, this,
            [] { showError(tooldownloadtext::kThreadFailed); });
    connect(&session_, &DownloadSession::taskEnded, this, &ToolDownloads::taskEnded);
}

bool ToolDownloads::start(const PendingDownload& pending, ToolDownloadHooks hooks) {
    if (!session_.start(pending.source, temporaryOf(pending.target)))
        return false;
    // Stored only once the session has accepted the task; overwriting them on a refusal would make
    // the running task end with the wrong target.
    running_ = pending;
    hooks_ = std::move(hooks);
    return true;
}

// The end-of-task steps, on the user-interface thread.
void ToolDownloads::taskEnded() {
    const QString target = running_.target;
    const QString temporary = temporaryOf(target);
    // A damaged, unsigned or missing file stays under its temporary name.
    // A failed rename would leave an older, unchecked file under the final
    // name: only what was just checked is started.
    bool renamed = false;
    if (!target.isEmpty() && executableCheckPasses(temporary)) {
        renamed = renameFile(temporary, target);
        if (renamed)
            makeExecutable(target);
    }
    // The list is reloaded whether or not the rename worked, but before the tool starts.
    if (hooks_.reloadList)
        hooks_.reloadList();
    if (renamed)
        shell().startProgram(target, {});
    hooks_ = {};
    emit finished(renamed);
}

} // namespace tamberlo::launcher
