#include "progresslabel.h"

#include "common/numbertext.h"

namespace tamberlo::updater {
namespace {

QString megabytes(qint64 bytes) {
    return numberText(roundHalfAway(double(bytes) / 1048576.0, 0));
}

} // namespace

QString progressLabelText(int position, qint64 done, qint64 total) {
    return QString::number(position) + QStringLiteral("%  ") + megabytes(done) +
           QStringLiteral("M/") + megabytes(total) + QStringLiteral("M");
}

} // namespace tamberlo::updater
