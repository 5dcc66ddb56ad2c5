/*
 * Turns the raw bytes of the two server lists into parallel columns and shapes texts for display.
 * Both conversions parse the bytes and append one entry to each column per line, so one index fits
 * all columns of a load. Shown fields are shortened and flattened to one line, while addresses and
 * notices keep one character beyond their limit, so that later code can still see they were too
 * long.
 */
#include "cataloguelists.h"

#include "common/listfile.h"
#include "common/webaddress.h"

#include <QDir>

namespace tamberlo::launcher {

namespace {

// Twenty-two blanks between the size and the inclusion time.
const QString kTimeGap = QString(22, u' ') + QStringLiteral("收录时间：");

// An address of 9000 characters comes out with 8193, so a test against kMaxAddressLength still
// fails it.
QString keptAddress(const QString& field) {
    return field.left(kMaxAddressLength + 1);
}

} // namespace

QString shownField(const QString& field) {
    // Cutting first keeps the loop below to 1024 characters at most.
    QString shown = field.left(kMaxShownField);
    for (QChar& c : shown)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return shown;
}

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
        // value() gives an empty string for a missing field, so a short line still fills its row.
        rows.texts << externalRowText(shownField(f.value(0)), shownField(f.value(1)),
                                      shownField(f.value(2)), present);
        rows.downloaded << present;
        rows.addresses << keptAddress(f.value(3));
        rows.notices << (f.size() == 5 ? f[4].left(kMaxNoticeLength + 1) : QString());
    }
    // This list takes its newest time from the last line, the site list from the first.
    if (!lines.isEmpty())
        rows.newestTime = shownField(lines.last().value(2));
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
    rows.names.reserve(lines.size());
    rows.times.reserve(lines.size());
    rows.addresses.reserve(lines.size());
    for (const QStringList& f : lines) {
        rows.names << shownField(f.value(0));
        rows.times << shownField(f.value(1));
        rows.addresses << keptAddress(f.value(2));
    }
    if (!lines.isEmpty())
        rows.newestTime = shownField(lines.first().value(1));
    return rows;
}

QString noticeText(const QString& notice) {
    // Decided on the full length, which the cut below hides.
    bool cut = notice.size() > kMaxNoticeLength;
    QString text = notice.left(kMaxNoticeLength);
    // Lines are counted at the "&" the box breaks them at.
    qsizetype at = -1;
    for (int line = 1; (at = text.indexOf(u'&', at + 1)) >= 0; ++line) {
        if (line == kMaxNoticeLines) {
            text.truncate(at);
            cut = true;
            break;
        }
    }
    text.replace(u'&', QStringLiteral("\r\n"));
    if (cut)
        text += QStringLiteral("……");
    return text;
}

} // namespace tamberlo::launcher
