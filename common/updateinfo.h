/*
 * Names the sections and keys of the update information as inline constants, so the source files
 * that include the header share one object per name instead of each defining its own.
 */
#pragma once

#include <QString>

namespace tamberlo::updateinfo {

// Sections and keys of the update-information copy gjxgx.ini.
inline const QString kVersionSection = QStringLiteral("版本");
inline const QString kNewestVersion = QStringLiteral("服务器最新版本");
inline const QString kReleaseTime = QStringLiteral("更新时间");
inline const QString kManualDownload = QStringLiteral("手动下载地址");
inline const QString kAutoDownload = QStringLiteral("自动下载地址");
inline const QString kOtherSection = QStringLiteral("其他");
inline const QString kFeedback = QStringLiteral("反馈地址");
inline const QString kForum = QStringLiteral("官方论坛");

} // namespace tamberlo::updateinfo
