#include "cataloguelists.h"

#include "common/listfile.h"

#include <QDir>

namespace tamberlo::launcher {

namespace {

// Twenty-two blanks between the size and the inclusion time.
const QString kTimeGap = QString(22, u' ') + QStringLiteral("收录时间：");

} // namespace

QString externalRowText(const QString& title, const QString& size, const QString& time,
                        bool downloaded) {
    return title +
           (downloaded ? QStringLiteral("\r\n已下载  大小：")
                       : QStringLiteral("\r\n未下载  大小：")) +
           size + kTimeGap + time;
}

ExternalFilesRows externalFilesRows(const QByteArray& serverBytes,
                                    const std::function<bool(int)>& toolPresent) {
    ExternalFilesRows rows;
    const QList<QStringList> lines = parseListFile(serverBytes);
    rows.texts.reserve(lines.size());
    rows.downloaded.reserve(lines.size());
    rows.addresses.reserve(lines.size());
    rows.notices.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList& f = lines[i];
        const bool present = toolPresent(int(i) + 1);
        rows.texts << externalRowText(f.value(0), f.value(1), f.value(2), present);
        rows.downloaded << present;
        rows.addresses << f.value(3);
        rows.notices << (f.size() == 5 ? f[4] : QString());
    }
    if (!lines.isEmpty())
        rows.newestTime = lines.last().value(2);
    return rows;
}

QSet<QString> fileNamesIn(const QString& directory) {
    const QStringList names =
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return QSet<QString>(names.begin(), names.end());
}

SiteRows siteRows(const QByteArray& serverBytes) {
    SiteRows rows;
    const QList<QStringList> lines = parseListFile(serverBytes);
    for (const QStringList& f : lines) {
        rows.names << f.value(0);
        rows.times << f.value(1);
        rows.addresses << f.value(2);
    }
    if (!lines.isEmpty())
        rows.newestTime = lines.first().value(1);
    return rows;
}

QString noticeText(const QString& notice) {
    QString text = notice;
    text.replace(u'&', QStringLiteral("\r\n"));
    return text;
}

} // namespace tamberlo::launcher
