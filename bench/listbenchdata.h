#pragma once
// What the list benchmarks feed the catalogue: list files as the server sends
// them (GBK), the row icons, and the heap the shown list holds.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringEncoder>
#include <malloc.h>

namespace tamberlo::bench {

inline QByteArray gbk(const QString& text) {
    return QStringEncoder("GBK").encode(text);
}

// An external-files list of `lines` tools; every `noteEvery`-th line carries
// a notice (0: none).
inline QByteArray toolListBytes(int lines, int noteEvery) {
    QString text;
    for (int n = 1; n <= lines; ++n) {
        text += QStringLiteral("工具%1|0.35MB|2013年11月02日|http://127.0.0.1:8640/tools/c%2.exe")
                    .arg(n)
                    .arg(n, 2, 10, QLatin1Char('0'));
        if (noteEvery && n % noteEvery == 0)
            text += QStringLiteral("|运行前请关闭浏览器&以免丢失内容");
        text += QStringLiteral("\r\n");
    }
    return gbk(text);
}

// A row icon as the server's BMP files are.
inline QByteArray bmpIcon(QColor colour) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Heap bytes in use, after what the allocator can give back.
inline size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace tamberlo::bench
