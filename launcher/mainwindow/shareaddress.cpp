/*
 * Builds the web addresses that open a sharing service with its fields filled in. One function
 * gathers the inputs from the deployment settings and the local ini copy, and the other turns such
 * a set into an address without reading anything itself, so its result depends only on its
 * arguments.
 */
#include "shareaddress.h"

#include "common/deployment.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"

#include <QUrl>

namespace tamberlo::launcher {
namespace {

// Percent-encoding leaves only ASCII bytes, so the Latin-1 conversion loses nothing, even for
// Chinese text. For example, "a&b" becomes "a%26b".
QString value(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

ShareInputs currentShareInputs() {
    const Deployment& d = deployment();
    const QString ini = runPath(localfiles::kUpdateInfoCopy);
    ShareInputs in;
    in.qqService = d.qqShareService;
    in.tencentWeiboService = d.tencentWeiboShareService;
    in.sinaWeiboService = d.sinaWeiboShareService;
    in.sinaAppKey = d.sinaWeiboAppKey;
    in.downloadPage = d.downloadPage;
    in.downloadPageShort = d.downloadPageShort;
    in.manualDownload = readIniValue(ini, updateinfo::kVersionSection, updateinfo::kManualDownload);
    in.feedback = readIniValue(ini, updateinfo::kOtherSection, updateinfo::kFeedback);
    return in;
}

QString shareAddress(ShareTarget target, const ShareInputs& in) {
    // Text and address are joined before encoding, so that together they form the single title
    // value.
    const QString title = value(kShareText + in.manualDownload);
    switch (target) {
    case ShareTarget::QQFriends:
        return in.qqService + QStringLiteral("/widget/shareqq/index.html?url=") +
               value(in.downloadPage) + QStringLiteral("&title=") + title +
               QStringLiteral("&desc=&summary=&site=") + value(in.feedback);
    case ShareTarget::TencentWeibo:
        return in.tencentWeiboService + QStringLiteral("/share/share.php?title=") + title +
               QStringLiteral("&site=") + value(in.feedback);
    case ShareTarget::SinaWeibo:
        return in.sinaWeiboService + QStringLiteral("/share/share.php?appkey=") +
               value(in.sinaAppKey) + QStringLiteral("&url=") + value(in.downloadPageShort) +
               QStringLiteral("&title=") + title;
    }
    // Reached only when the target is a number outside the enumeration; the result is then a null
    // string.
    return QString();
}

} // namespace tamberlo::launcher
