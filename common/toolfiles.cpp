/*
 * Builds the names of numbered tool files; catalogue 'a' with n = 3 gives "\tool\a03.exe", n = 12
 * "\tool\a12.exe".
 */
#include "toolfiles.h"

namespace tamberlo {

QString toolNumberText(int n) {
    return n >= 0 && n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
}

QString toolFileName(char catalogue, int n) {
    return QStringLiteral("\\tool\\") + QLatin1Char(catalogue) + toolNumberText(n) +
           QStringLiteral(".exe");
}

} // namespace tamberlo
