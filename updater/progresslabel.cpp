#include "progresslabel.h"

#include "common/numbertext.h"

#include <cmath>

namespace tamberlo::updater {
namespace {

QString megabytes(qint64 bytes) {
    return numberText(roundHalfAway(double(bytes) / 1048576.0, 0));
}

} // namespace

int progressPosition(qint64 done, qint64 total) {
    if (total <= 0)
        return 0;
    return int(std::trunc(double(done) * 100.0 / double(total)));
}

QString progressLabelText(int position, qint64 done, qint64 total) {
    return QString::number(position) + QStringLiteral("%  ") + megabytes(done) +
           QStringLiteral("M/") + megabytes(total) + QStringLiteral("M");
}

} // namespace tamberlo::updater
