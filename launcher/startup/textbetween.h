#pragma once

#include <QString>

namespace tamberlo::launcher {

// The text after the first `start` marker and before the first `end` marker
// that follows it, searched without regard to letter case; empty when either
// marker is missing. "#引号" in a marker stands for a double quote.
QString textBetween(const QString& text, QString start, QString end);

} // namespace tamberlo::launcher
