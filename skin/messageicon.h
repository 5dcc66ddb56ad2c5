#pragma once

class QPainter;
class QRectF;

namespace tamberlo {

// Draws the message icon of a kind (16 error, 32 question, 48 warning,
// 64 information) into rect; other kinds draw nothing.
void drawMessageIcon(QPainter& painter, const QRectF& rect, int kind);

} // namespace tamberlo
