#pragma once

#include <QString>

namespace tamberlo::launcher {

// The three share buttons of the home page, left to right.
enum class ShareTarget { QQFriends = 1, TencentWeibo = 2, SinaWeibo = 3 };

// The recommendation put in front of the download address.
inline const QString kShareText =
    QStringLiteral("Tamberlo 我一直在用他，特不错，推荐你们使用本软件！下载地址：");

// What a share address is made of: the deployment's services, download page
// and key, and the two addresses of gjxgx.ini.
struct ShareInputs {
    QString qqService;
    QString tencentWeiboService;
    QString sinaWeiboService;
    QString sinaAppKey;
    QString downloadPage;
    QString downloadPageShort;
    QString manualDownload; // "手动下载地址" of "版本"
    QString feedback;       // "反馈地址" of "其他"
};

// The deployment's values and gjxgx.ini as they are now.
ShareInputs currentShareInputs();

// The service's address with the query keys in their fixed order. Every
// value is percent-encoded as UTF-8, so an address that holds "&", "#" or
// "?" stays one value instead of cutting the query or adding fields.
QString shareAddress(ShareTarget target, const ShareInputs& in);

} // namespace tamberlo::launcher
