#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::launcher {

// "您" followed by what the address-lookup page says between "您" and
// "</div>"; just "您" when the page is empty or lacks a marker.
QString addressLine(const QByteArray& lookupPage);

// What the home page shows from the server and from gjxgx.ini.
struct HomePageData {
    QString announcement;  // the whole of the announcement file
    QString addressLine;   // see addressLine()
    QString serverVersion; // "服务器最新版本", empty when missing
    QString releaseTime;   // "更新时间", empty when missing
};

// The home page from the fetched announcement and address-lookup page, and
// the version keys of gjxgx.ini.
HomePageData homePageData(const QByteArray& announcement, const QByteArray& lookupPage);

// Fetches the announcement, then the address-lookup page (in that order,
// blocking), and makes the home page from them.
HomePageData loadHomePageData();

// Feedback address of the title bar ("反馈地址"), empty when missing.
QString feedbackAddress();

// Forum address of the about window: "官方论坛" of gjxgx.ini, or the
// deployment's forum when the key or the file is missing. An empty key stays
// empty.
QString forumAddress();

} // namespace tamberlo::launcher
