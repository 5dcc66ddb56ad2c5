#pragma once

#include <QByteArray>
#include <QString>

namespace tamberlo::newsspoof {

// The whole content of a picture file the user picked or dropped. Only a
// regular file is read: a named pipe, a device or a folder gives empty
// bytes at once, as an unreadable file does, instead of waiting for a
// writer that may never come.
QByteArray readPictureFile(const QString& path);

// Writes the picture file: creates it or replaces its whole content. The
// bytes go to a temporary file in the same folder that gets the name only
// once complete, so a failure never leaves a partial file under that name;
// where the system has unnamed files (Linux) not even a stray temporary file
// is left beside it. An existing file that is
// read-only counts as a failure, as it would for a write in place.
bool writePictureFile(const QString& path, const QByteArray& bytes);

} // namespace tamberlo::newsspoof
