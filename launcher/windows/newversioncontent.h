#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tamberlo::launcher {

// Texts and rules of the new-version window that need no widgets.
inline const QString kSpinnerText = QStringLiteral(" 正在获取最新版本信息。。");
// The spinner's frames in the order they follow each other.
const QStringList& spinnerFrames();
// The frame after `caption`; a caption that is not a frame stays as it is.
QString nextSpinnerFrame(const QString& caption);

// " 发现最新版本 - [" + version + "]".
QString newVersionTitle(const QString& version);

inline const QString kReleaseTimeUnknown = QStringLiteral("无法获取。");
inline const QString kFetchFailedText =
    QStringLiteral("获取信息失败！可能有以下原因：\r\n①服务器繁忙，请稍候重试；\r\n"
                   "②服务器故障，请联系作者反馈情况；");
inline const QString kBalloonText = QStringLiteral("亲，试试点这里吧，选择您喜欢的皮肤吧！");
// The updater-missing message, naming the file that was looked for.
QString updaterMissingText(const QString& updaterPath);

// Fetches the update content from `address`, keeps it as `copyPath` (written
// also when empty) and returns it: the bytes up to the first NUL. Touches
// nothing else, so it may run on any thread.
QByteArray fetchAndKeepUpdateContent(const QString& address, const QString& copyPath);

} // namespace tamberlo::launcher
