#pragma once

#include <QString>

namespace tamberlo {

// Longest line a text box is given in one piece.
inline constexpr qsizetype kMaxShownLine = 4096;

// The text with a line break inserted into every line longer than
// `maxLine`, at most `maxLine` characters apart (never inside a surrogate
// pair). A text box lays out a whole line at once, and one line of millions
// of characters from a server keeps the window frozen for seconds; such a
// line wraps into hundreds of rows anyway, so the extra breaks hardly show.
// Text without such lines comes back unchanged.
QString breakLongLines(const QString& text, qsizetype maxLine = kMaxShownLine);

} // namespace tamberlo
