/*
 * Turns dropped URLs into path text and judges that text by its last extension.
 */
#include "newsspoof/core/dropextension.h"

#include <QDir>

namespace tamberlo::newsspoof {

QString droppedFileText(const QList<QUrl>& urls) {
    if (urls.size() == 1)
        return QDir::toNativeSeparators(urls.first().toLocalFile());
    QString text;
    for (const QUrl& url : urls)
        text += QDir::toNativeSeparators(url.toLocalFile()) + QStringLiteral("\r\n");
    return text;
}

QString droppedExtension(const QString& droppedText, QChar separator) {
    // split() yields at least one piece even for empty text, so constLast() is valid. Text ending
    // in "a.jpg\r\n" gives "jpg\r\n", which isSupportedDropExtension() refuses.
    const QString name = droppedText.split(separator).constLast();
    return name.split(QLatin1Char('.')).constLast();
}

bool isSupportedDropExtension(const QString& extension) {
    return extension == QLatin1String("bmp") || extension == QLatin1String("jpg") ||
           extension == QLatin1String("gif");
}

} // namespace tamberlo::newsspoof
