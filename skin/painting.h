#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRect;
class QRectF;

namespace tamberlo::skinpaint {

// ARGB value to a colour.
QColor colour(quint32 argb);
// Decodes picture file contents; a null image when empty or undecodable.
QImage decodePicture(const QByteArray& bytes);
// The kit's font: the given family first, then the CJK families every
// desktop has, at a pixel size.
QFont font(int pixelSize = 12, bool bold = false, const QString& family = {});
// "\r\n" and lone "\r" to "\n".
QString plainLines(const QString& text);
// Whether a colour is light enough to need dark text on it.
bool isLight(const QColor& c);
// Distance between the lines of wrapped or multi-line text.
int lineHeight(const QFont& font);
// Size of a wrapped block of text as drawText lays it out.
QSize textBlockSize(const QString& text, const QFont& font, int maxWidth);
// Text with effect 0 none, 3 halo (a soft contrasting outline), 4 shadow.
// "\r\n" breaks lines; Qt::TextWordWrap wraps at the width; the block is
// placed by the alignment flags.
void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text,
              const QColor& colour, int effect);
// The keyboard focus mark: a blue ring with a white halo, seen on dark and
// light skins alike.
void drawFocusMark(QPainter& painter, const QRectF& rect);
// One run of text with an effect, drawn as QPainter::drawText would.
void drawTextRun(QPainter& painter, const QRect& rect, int flags, const QString& text,
                 const QColor& colour, int effect);

} // namespace tamberlo::skinpaint
