#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace tamberlo::launcher {

// Longest part of a field a row shows: more than any list's width can hold
// at one pixel a character. A longer server field is cut to it (and its line
// breaks become blanks: a row's text has its own two lines), so a field of
// millions of characters costs no more than this to lay out.
inline constexpr qsizetype kMaxShownField = 1024;

// The part of a server field a row shows.
QString shownField(const QString& field);

// A notice is cut to this many characters and lines: the warning box is laid
// out whole and must fit on a screen.
inline constexpr qsizetype kMaxNoticeLength = 1000;
inline constexpr int kMaxNoticeLines = 20;

// What one load of the external-files list shows, made from the server's
// bytes away from the user-interface thread. Entry i is line i + 1 of the
// server file, tool number i + 1. A line with too few fields keeps its place
// with the fields it has and the others empty, so the numbers keep following
// the server file's lines.
struct ExternalFilesRows {
    QStringList texts;      // two-line row texts
    QList<bool> downloaded; // whether the tool file was there
    // Field 4, empty when the line has none; kept whole up to one character
    // past kMaxAddressLength, so a longer one stays recognisably too long.
    QStringList addresses;
    QStringList notices; // field 5 of a line of exactly five fields, else empty
    QString newestTime;  // field 3 of the last line
    int count() const { return int(texts.size()); }
};

// The second line of a row: "已下载" or "未下载", the size, twenty-two blanks
// and the inclusion time.
QString externalRowText(const QString& title, const QString& size, const QString& time,
                        bool downloaded);

// `toolPresent(n)` says whether tool file cNN.exe is there.
ExternalFilesRows externalFilesRows(const QByteArray& serverBytes,
                                    const std::function<bool(int)>& toolPresent);

// The plain files of a directory by name, read once so a long list needs no
// file-system call per row.
QSet<QString> fileNamesIn(const QString& directory);

// One load of the site list; entry i is line i + 1.
struct SiteRows {
    QStringList names;
    QStringList times;
    QStringList addresses;
    QString newestTime; // field 2 of the first line
    int count() const { return int(names.size()); }
};

SiteRows siteRows(const QByteArray& serverBytes);

// A notice as the warning box shows it: every "&" starts a new line; a
// notice longer than kMaxNoticeLength characters or kMaxNoticeLines lines is
// cut and ends in "……".
QString noticeText(const QString& notice);

} // namespace tamberlo::launcher
