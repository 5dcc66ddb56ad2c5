#include "updatesession.h"

#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "finishupdate.h"
#include "platform/http.h"
#include "updatertexts.h"

#include <QFileInfo>

namespace tamberlo::updater {

UpdateSession::UpdateSession(QObject* parent) : QObject(parent) {
    connect(&download_, &DownloadSession::fileExists, this,
            [this] { emit messageRequested(kFileExistsText); });
    connect(&download_, &DownloadSession::threadFailed, this,
            [this] { emit messageRequested(kThreadFailedText); });
    connect(&download_, &DownloadSession::taskEnded, this, &UpdateSession::taskEnded);
}

UpdateSession::~UpdateSession() = default;

void UpdateSession::start() {
    const QString temporary = runPath(localfiles::kNewBuildTemp);
    // Anything under that name counts, also what cannot be deleted as a file.
    if (QFileInfo::exists(temporary) && !deleteFile(temporary))
        emit messageRequested(kDeleteFailedText);

    const QString address = readIniValue(runPath(localfiles::kUpdateInfoCopy),
                                         updateinfo::kVersionSection, updateinfo::kAutoDownload);
    // Any address other than http, https or ftp (missing, a local file, an
    // unknown scheme) is never handed to the manager; it ends the way a
    // failed transfer does.
    download_.start(address, temporary);
}

QString UpdateSession::manualDownloadAddress() const {
    return readIniValue(runPath(localfiles::kUpdateInfoCopy), updateinfo::kVersionSection,
                        updateinfo::kManualDownload);
}

QString UpdateSession::fetchUpdateContent() const {
    return serverText(fetchServerFile(serverfiles::kUpdateContent));
}

void UpdateSession::taskEnded() {
    if (ended_)
        return;
    ended_ = true;
    const bool started = finishUpdate();
    emit finished(started);
}

} // namespace tamberlo::updater
