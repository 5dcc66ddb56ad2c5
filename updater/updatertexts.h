#pragma once

#include <QString>

namespace tamberlo::updater {

// Texts of the updater; every message box has the title kMessageTitle.
inline const QString kWindowTitle = QStringLiteral("工具箱在线更新中，请稍候。");
inline const QString kMessageTitle = QStringLiteral("Tamberlo");
inline const QString kRunLauncherText = QStringLiteral("请运行 Norvask.exe 启动工具箱！");
inline const QString kDeleteFailedText = QStringLiteral("删除文件错误!");
inline const QString kFileExistsText = QStringLiteral("文件已存在！存在同名文件");
inline const QString kThreadFailedText = QStringLiteral("下载线程异常结束！");
inline const QString kManualLinkText = QStringLiteral("如果更新失败或者更新缓慢，进入手动下载");
// The downloaded build failed the executable check.
inline const QString kBuildRejectedText =
    QStringLiteral("下载的新版本未通过发布者的签名校验，没有安装。");
inline const QString kBuildRejectedManualText = QStringLiteral("点击“确定”后将打开手动下载页面：");

} // namespace tamberlo::updater
