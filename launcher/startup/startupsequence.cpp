/*
 * Runs the start in a fixed order: update information in, copy to disk, main window, version
 * check. The check takes its version from the copy on disk and not from the bytes passed in, so
 * the copy has to be written first. An empty answer ends the sequence before any of this.
 */
#include "startupsequence.h"

#include "common/deployment.h"
#include "common/files.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "launcher/startup/versioncheck.h"
#include "platform/http.h"
#include "platform/shell.h"

namespace tamberlo::launcher {

QString serverUnreachableText() {
    return QStringLiteral("无法连接服务器！可能有以下原因：\r\n"
                          "①您未联网，请检查网络在重试；\r\n"
                          "②服务器繁忙，请稍候重试；\r\n"
                          "③服务器故障，请联系作者反馈情况；");
}

StartupResult runStartupSequence(StartupWindows& windows) {
    return runStartupSequence(windows, fetchServerFile(serverfiles::kUpdateInfo));
}

void keepUpdateInfo(const QByteArray& updateInfo) {
    writeWholeFile(runPath(localfiles::kUpdateInfoCopy), updateInfo);
}

StartupResult runStartupSequence(StartupWindows& windows, const QByteArray& updateInfo,
                                 UpdateInfoCopy copy) {
    if (updateInfo.isEmpty()) {
        windows.showServerUnreachable();
        openChat(deployment().supportContact1);
        return StartupResult::ServerUnreachable;
    }
    // With Written the caller must have finished keepUpdateInfo already, or newVersionAnnounced
    // below reads the previous copy.
    if (copy == UpdateInfoCopy::ToWrite)
        keepUpdateInfo(updateInfo);
    windows.createMainWindow();
    if (newVersionAnnounced())
        windows.openNewVersionWindow();
    return StartupResult::MainWindowShown;
}

} // namespace tamberlo::launcher
