#include "updatesession.h"

#include "common/files.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "finishupdate.h"
#include "updatertexts.h"

#include <QFileInfo>

namespace tamberlo::updater {

UpdateSession::UpdateSession(QObject* parent) : QObject(parent) {
    connect(&download_, &DownloadSession::fileExists, this,
            [this] { emit messageRequested(kFileExistsText); });
    connect(&download_, &DownloadSession::threadFailed, this, [this] {
        transferFailed_ = true;
        emit messageRequested(kThreadFailedText);
    });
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

void UpdateSession::taskEnded() {
    if (ended_)
        return;
    ended_ = true;
    const FinishOutcome outcome = finishUpdate();
    // A download that arrived whole but is not the publisher's must not end
    // in silence: the user would think it was installed.
    if (outcome == FinishOutcome::CheckFailed && !transferFailed_)
        emit buildRejected();
    emit finished(outcome == FinishOutcome::Started);
}

} // namespace tamberlo::updater
