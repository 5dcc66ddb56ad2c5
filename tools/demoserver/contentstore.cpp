/*
 * Turns a request path into a finished reply. answer() chooses which file is meant, findFile()
 * looks for it through the roots, and fileAnswer() reads it and labels it with a content type. A
 * miss travels along as an empty file name and ends as the default reply, status 404 with no body.
 * Files are read anew for each request, so an edited file shows up at once.
 */
#include "contentstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kStandardBase = "http://127.0.0.1:8640";

std::string contentTypeFor(const QString& file) {
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("txt") || ext == QLatin1String("ini"))
        return "text/plain; charset=gbk";
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return "text/html; charset=gbk";
    if (ext == QLatin1String("css"))
        return "text/css";
    if (ext == QLatin1String("gif"))
        return "image/gif";
    if (ext == QLatin1String("png"))
        return "image/png";
    return "application/octet-stream";
}

bool isText(const std::string& type) {
    return type.rfind("text/", 0) == 0;
}

} // namespace

ContentStore::ContentStore(QStringList roots, QString baseAddress)
    : roots_(std::move(roots)), baseAddress_(baseAddress.toLatin1()) {
}

QString ContentStore::findFile(const QString& relative) const {
    // Refuse anything that could leave the roots.
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part.contains(u'\\'))
            return QString();
    // Rejoining drops leading and doubled slashes, so "/a//b.txt" becomes "a/b.txt". The leading
    // one must go, because QDir::filePath() returns an absolute name unchanged and would ignore
    // the root.
    const QString clean = parts.join(u'/');
    for (const QString& root : roots_) {
        const QString candidate = QDir(root).filePath(clean);
        const QFileInfo info(candidate);
        if (info.isFile())
            return candidate;
        // A directory counts only if it holds an index.html; otherwise the search goes on in the
        // next root.
        if (info.isDir() &&
            QFileInfo(QDir(candidate).filePath(QStringLiteral("index.html"))).isFile())
            return QDir(candidate).filePath(QStringLiteral("index.html"));
    }
    return QString();
}

ContentStore::Answer ContentStore::fileAnswer(const QString& file) const {
    Answer a;
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return a;
    a.status = 200;
    a.body = f.readAll();
    a.contentType = contentTypeFor(file);
    // Only text is rewritten, so image and program bytes go out exactly as stored.
    if (isText(a.contentType) && baseAddress_ != kStandardBase)
        a.body.replace(kStandardBase, baseAddress_);
    return a;
}

ContentStore::Answer ContentStore::answer(const std::string& path,
                                          const std::string& statusQuery) const {
    const QString p = QString::fromStdString(path);
    if (p == QLatin1String("/pa")) {
        // "1:<account>:13": the picture of that account, else offline.
        const QStringList fields = QString::fromStdString(statusQuery).split(u':');
        QString file;
        if (fields.size() == 3)
            file = findFile(QStringLiteral("pa/%1.gif").arg(fields[1]));
        if (file.isEmpty())
            file = findFile(QStringLiteral("pa/offline.gif"));
        return fileAnswer(file);
    }
    return fileAnswer(findFile(p));
}
