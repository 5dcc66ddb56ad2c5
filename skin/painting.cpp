/*
 * Draws the kit's text and focus mark and supplies the fonts, colours and decoded pictures that go
 * with them. Text passes through plainLines, is split by layOutLines and reaches the painter line
 * by line in drawTextRun. textBlockSize uses the same splitting and the same lineHeight as
 * drawText, so a measured block matches a drawn one when the font, the width and word wrapping are
 * the same. Change either helper for both.
 */
#include "skin/painting.h"

#include "skin/picturecache.h"

#include <QFontInfo>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <cmath>

namespace tamberlo::skinpaint {

QColor colour(quint32 argb) {
    return QColor::fromRgba(argb);
}

// Goes through the shared cache, so bytes it still holds are not decoded again, and a call may
// wait for a background decode of the same bytes.
QImage decodePicture(const QByteArray& bytes) {
    return PictureCache::instance().picture(bytes);
}

QFont font(int pixelSize, bool bold, const QString& family) {
    QFont f;
    QStringList families;
    if (!family.isEmpty())
        families << family;
    families << QStringLiteral("Microsoft YaHei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback")
             << QStringLiteral("sans-serif");
    f.setFamilies(families);
    // QFont refuses a pixel size of zero or less, so such sizes become 12.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QString plainLines(const QString& text) {
    QString s = text;
    // Pairs go first: were lone "\r" replaced before them, "a\r\nb" would become "a\n\nb" and gain
    // a blank line.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Green weighs most: pure yellow gives about 226 and is light, pure green gives 149.7 and just
// misses.
bool isLight(const QColor& c) {
    // Perceived brightness; transparent colours count by what shows through
    // (assumed to be the skin, which is usually mid-dark).
    const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luma > 150;
}

namespace {

// Lines of text as they are drawn: paragraphs split at line breaks and, when
// asked, wrapped at the width.
QStringList layOutLines(const QString& text, const QFont& font, int width, bool wrap) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // An empty paragraph stays as an empty line, so blank lines keep their height; empty text
        // thus gives one line, not none.
        if (!wrap || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // Breaks inside a word only where the word alone is wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width is what fills the line with text; its start and length mean
            // nothing before that, and the next createLine() goes on from where it ended.
            line.setLineWidth(std::max(1, width));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace

int lineHeight(const QFont& font) {
    // Lines sit closer than the CJK fonts' own spacing, as the dialogs of the
    // desktop this look comes from do (12 px text on 15 px lines).
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // The +3 rules small sizes and the factor large ones: 8 gives 11, 12 gives 15 either way, 16
    // gives 20.
    return std::max(pixels + 3, int(std::ceil(pixels * 1.25)));
}

// The width returned is that of the widest line, which may be well under maxWidth. Empty text
// measures 0 wide and one line high.
QSize textBlockSize(const QString& text, const QFont& font, int maxWidth) {
    const QStringList lines = layOutLines(plainLines(text), font, maxWidth, true);
    const QFontMetrics fm(font);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return QSize(width, lineHeight(font) * int(lines.size()));
}

void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text,
              const QColor& colour, int effect) {
    const QString plain = plainLines(text);
    const bool wrap = flags & Qt::TextWordWrap;
    // A single unwrapped line keeps all the caller's flags; the path below passes on only the
    // horizontal alignment.
    if (!wrap && !plain.contains(QLatin1Char('\n'))) {
        drawTextRun(painter, rect, flags, plain, colour, effect);
        return;
    }
    const QStringList lines = layOutLines(plain, painter.font(), rect.width(), wrap);
    const int lineH = lineHeight(painter.font());
    const int total = lineH * int(lines.size());
    // Top of the block. Three 15 px lines in a rect 60 high at top 0 start at 7 when centred and
    // at 15 when bottom-aligned; QRect::bottom() is the last row inside, hence the +1. A block
    // taller than the rect starts above it when centred.
    int y = rect.top();
    if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - total) / 2;
    else if (flags & Qt::AlignBottom)
        y = rect.bottom() + 1 - total;
    const int lineFlags =
        (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString& line : lines) {
        drawTextRun(painter, QRect(rect.left(), y, rect.width(), lineH), lineFlags, line, colour,
                    effect);
        y += lineH;
    }
}

void drawFocusMark(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The wide white stroke goes first; the blue one over it leaves nearly 1 px of white showing
    // on each side.
    painter.setPen(QPen(QColor(255, 255, 255, 220), 3.5));
    painter.drawRoundedRect(rect, 3, 3);
    painter.setPen(QPen(QColor(20, 96, 210), 1.6));
    painter.drawRoundedRect(rect, 3, 3);
    painter.restore();
}

void drawTextRun(QPainter& painter, const QRect& rect, int flags, const QString& text,
                 const QColor& colour, int effect) {
    // The copies go under the text, so the real run is drawn last. The halo is eight copies, one
    // pixel away in each direction; the shadow is one copy, right and down. Other effect values
    // draw the text alone. The painter's pen is left at the text colour.
    if (effect == 3) {
        QColor halo = isLight(colour) ? QColor(0, 0, 0) : QColor(255, 255, 255);
        halo.setAlphaF(isLight(colour) ? 0.28 : 0.55);
        painter.setPen(halo);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    painter.drawText(rect.translated(dx, dy), flags, text);
    } else if (effect == 4) {
        QColor shadow = isLight(colour) ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 150);
        painter.setPen(shadow);
        painter.drawText(rect.translated(1, 1), flags, text);
    }
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

} // namespace tamberlo::skinpaint
