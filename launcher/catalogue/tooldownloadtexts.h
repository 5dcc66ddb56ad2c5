#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QFont;

namespace tamberlo::launcher {

// The tool download window's own texts.
namespace tooldownloadtext {
inline const QString kTitle = QStringLiteral("工具箱下载工具");
inline const QString kFeedbackLink = QStringLiteral("反馈问题");
inline const QString kFeedbackTip = QStringLiteral("如无法下载请点这里反馈情况");
inline const QString kInitialPercent = QStringLiteral("已成为：0%");
inline const QString kMessageTitle = QStringLiteral("Tamberlo");
inline const QString kFileExists = QStringLiteral("文件已存在！存在同名文件");
inline const QString kThreadFailed = QStringLiteral("下载线程异常结束！");
inline const QString kLabelFont = QStringLiteral("浪漫雅圆");
} // namespace tooldownloadtext

// The captions of info labels 1 to 5, as the window copies them at creation.
QStringList toolDownloadCaptions();

// The part of the source address after its last "/" (all of it without one).
QString downloadFileName(const QString& source);

// Info label 1: the caption and the file name, shortened in its middle (the
// end, with the extension, stays) to what `width` pixels of `font` hold. A
// name of any length costs no more than a line of the label to lay out.
QString fileNameLine(const QString& caption, const QString& fileName, const QFont& font, int width);

// What one timer tick shows, from the task's numbers.
struct DownloadTickTexts {
    int position = 0;  // for the bar; the percent label reads it back from there
    QString sizeLine;  // info label 2
    QString doneLine;  // info label 3
    QString speedLine; // info label 4
    QString timeLine;  // info label 5
};

// total and done in bytes, speed in bytes received during the last second.
// Sizes are megabytes of 1024000 bytes; the remaining time is
// (total - done) ÷ speed in KB ÷ 1000, and shows "--时--分--秒" when the speed
// rounds to 0 or more has arrived than announced (a length not known yet).
DownloadTickTexts downloadTickTexts(qint64 total, qint64 done, qint64 speed);

// "已完成：N%" for the bar's position.
QString percentText(int barPosition);

} // namespace tamberlo::launcher
