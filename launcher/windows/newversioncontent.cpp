/*
 * Supplies the new-version window with its spinner captions and message texts, and with the
 * download that also leaves a copy on disk.
 */
#include "newversioncontent.h"

#include "common/files.h"
#include "common/gbk.h"
#include "platform/http.h"

namespace tamberlo::launcher {

const QStringList& spinnerFrames() {
    static const QStringList frames = {
        QStringLiteral("-") + kSpinnerText,
        QStringLiteral("/") + kSpinnerText,
        QStringLiteral("|") + kSpinnerText,
        QStringLiteral("\\") + kSpinnerText,
    };
    return frames;
}

// The caption itself holds the position, so no counter is kept: the last frame, index 3, leads to
// (3 + 1) % 4 = 0.
QString nextSpinnerFrame(const QString& caption) {
    const QStringList& frames = spinnerFrames();
    const qsizetype i = frames.indexOf(caption);
    if (i < 0)
        return caption;
    return frames.at((i + 1) % frames.size());
}

QString newVersionTitle(const QString& version) {
    return QStringLiteral(" 发现最新版本 - [") + version + QStringLiteral("]");
}

QString updaterMissingText(const QString& updaterPath) {
    return QStringLiteral(
               "无法找到工具箱自动更新程序。\r\n请重新到官方下载最新版本工具箱。\r\n错误：") +
           updaterPath;
}

QByteArray fetchAndKeepUpdateContent(const QString& address, const QString& copyPath) {
    // Cut before writing, so the file and the returned bytes have the same content.
    const QByteArray content = bytesBeforeNul(httpGet(address));
    writeWholeFile(copyPath, content);
    return content;
}

} // namespace tamberlo::launcher
