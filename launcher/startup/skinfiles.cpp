/*
 * Maps skin numbers to names and files and stores the user's look as two files that form one
 * state. A picture choice writes skin.png and deletes Color.txt; a colour choice empties skin.png
 * and writes Color.txt. skinInUse works back from the stored picture to a skin number by comparing
 * contents, so no number is saved.
 */
#include "skinfiles.h"

#include "common/files.h"
#include "common/rundir.h"

namespace tamberlo::launcher::skinfiles {

namespace {

const char16_t* const kNames[kSkinCount] = {u"默认",   u"蓝色灿烂", u"沙滩里的沙", u"菊花",
                                            u"圣诞节", u"冰",       u"白纸",       u"彩光"};

QString skinDirFile(QChar kind, int n) {
    return runPath(QStringLiteral("\\UI\\skin\\") + kind + QLatin1Char('0') + QString::number(n) +
                   QStringLiteral(".png"));
}

} // namespace

QString skinName(int n) {
    return n >= 1 && n <= kSkinCount ? QString::fromUtf16(kNames[n - 1]) : QString();
}

QString thumbnailPath(int n) {
    return skinDirFile(u'a', n);
}

QString skinPicturePath(int n) {
    return skinDirFile(u'b', n);
}

QString currentSkinPath() {
    return runPath(u"\\UI\\skin\\skin.png");
}

QString colourFilePath() {
    return runPath(u"\\UI\\skin\\Color.txt");
}

// Both forms fill five lines: the plain name stands on the fifth, the in-use name moves up to the
// fourth to leave room for its mark.
QString overlayText(int n, bool inUse) {
    if (inUse)
        return QStringLiteral("\r\n\r\n\r\n") + skinName(n) + QStringLiteral("\r\n[正在使用]");
    return QStringLiteral("\r\n\r\n\r\n\r\n") + skinName(n);
}

QByteArray colourText(quint32 bgr) {
    // The mask drops a top byte, so 0xFF0000FF is written as "255" and colourFromText accepts it.
    return QByteArray::number(bgr & 0xFFFFFF);
}

void keepShippedSkin(int n) {
    writeWholeFile(currentSkinPath(), readWholeFile(skinPicturePath(n)));
    deleteFile(colourFilePath());
}

void keepOwnPicture(const QByteArray& picture) {
    writeWholeFile(currentSkinPath(), picture);
    deleteFile(colourFilePath());
}

void keepColour(quint32 bgr) {
    // loadStartSkin reads the colour file only when the picture is empty, so the old picture must
    // not stay.
    writeWholeFile(currentSkinPath(), QByteArray());
    writeWholeFile(colourFilePath(), colourText(bgr));
}

int skinInUse(const std::atomic<bool>& cancelled) {
    const QByteArray current = readWholeFile(currentSkinPath());
    if (current.isEmpty())
        return 0;
    // The lowest number wins if two shipped pictures are equal.
    for (int n = 1; n <= kSkinCount; ++n) {
        if (cancelled.load())
            return 0;
        if (readWholeFile(skinPicturePath(n)) == current)
            return n;
    }
    return 0;
}

} // namespace tamberlo::launcher::skinfiles
