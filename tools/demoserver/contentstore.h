#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

// Maps request paths onto the files of the content directories.
class ContentStore {
public:
    struct Answer {
        int status = 404;
        QByteArray body;
        std::string contentType;
    };

    // `baseAddress` replaces the demo's standard base "http://127.0.0.1:8640"
    // in text files, so the content also works on another port.
    ContentStore(QStringList roots, QString baseAddress);

    // `statusQuery` is the "p" parameter ("1:" + account + ":13") of the
    // messenger status path "/pa"; it picks pa/<account>.gif, or
    // pa/offline.gif for an unknown account.
    Answer answer(const std::string& path, const std::string& statusQuery) const;

private:
    QString findFile(const QString& relative) const;
    Answer fileAnswer(const QString& file) const;

    QStringList roots_;
    QByteArray baseAddress_;
};
