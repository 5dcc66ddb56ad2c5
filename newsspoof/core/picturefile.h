#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::newsspoof {

// Writes the picture file: creates it or replaces its whole content. The
// bytes go to a temporary file beside it that is renamed over the name only
// once complete, so a failure never leaves a partial file under that name.
// An existing file that is read-only counts as a failure, as it would for a
// write in place.
bool writePictureFile(const QString& path, const QByteArray& bytes);

} // namespace tamberlo::newsspoof
