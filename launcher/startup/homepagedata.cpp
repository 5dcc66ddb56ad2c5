/*
 * Gathers the texts of the home page and two addresses from server answers and the local copy of
 * the update ini. Fetching is kept apart from assembling, so homePageData() can work on bytes
 * obtained in any way. The ini is read anew on each call, so a result reflects the file as it
 * stands at that moment.
 */
#include "homepagedata.h"

#include "common/deployment.h"
#include "common/gbk.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "launcher/startup/textbetween.h"
#include "platform/http.h"
#include "platform/httpconnection.h"

namespace tamberlo::launcher {

namespace {

QString updateInfoPath() {
    return runPath(localfiles::kUpdateInfoCopy);
}

} // namespace

QString addressLine(const QByteArray& lookupPage) {
    static const QString you = QStringLiteral("您");
    // The marker itself is not part of the text found after it, so it is put back in front.
    return you + textBetween(serverText(lookupPage), you, QStringLiteral("</div>"));
}

HomePageData homePageData(const QByteArray& announcement, const QByteArray& lookupPage) {
    HomePageData d;
    d.announcement = serverText(announcement);
    d.addressLine = addressLine(lookupPage);
    d.serverVersion =
        readIniValue(updateInfoPath(), updateinfo::kVersionSection, updateinfo::kNewestVersion);
    d.releaseTime =
        readIniValue(updateInfoPath(), updateinfo::kVersionSection, updateinfo::kReleaseTime);
    return d;
}

HomePageData loadHomePageData() {
    // A separate statement fixes the order of the two fetches; as two arguments of one call they
    // could run in either order.
    const QByteArray announcement = fetchServerFile(serverfiles::kAnnouncement);
    return homePageData(announcement, serverConnection().get(deployment().addressLookupPage));
}

QString feedbackAddress() {
    return readIniValue(updateInfoPath(), updateinfo::kOtherSection, updateinfo::kFeedback);
}

QString forumAddress() {
    // A default no file can hold tells "missing" apart from "present but empty".
    const QString missing = QStringLiteral("\u0001missing");
    const QString value =
        readIniValue(updateInfoPath(), updateinfo::kOtherSection, updateinfo::kForum, missing);
    // A missing key returns the marker and so yields the deployment's address, while a key present
    // without a value returns an empty string, which is passed on.
    return value == missing ? deployment().forumAddress : value;
}

} // namespace tamberlo::launcher
