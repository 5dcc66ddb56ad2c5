#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

namespace tamberlo::skinpaint {

// The format of encoded picture bytes told by their first bytes: "png",
// "gif", "jpg" or "bmp", the formats the kit's pictures come in; nullptr for
// anything else.
const char* pictureFormatOf(const QByteArray& bytes);

// Has `reader` read `bytes` as their format when pictureFormatOf() knows it,
// and as nothing else. Left to find the format itself (even when given one
// it may fall back from), Qt's reader loads every installed image plugin,
// and their libraries, to ask each in turn.
void readAsTheirFormat(QImageReader& reader, const QByteArray& bytes);

// Encoded picture bytes read that way; a null image when they are no picture.
QImage readPicture(const QByteArray& bytes);

// A picture file, on disk or among the program's resources, read that way;
// a null image when it cannot be read or is no picture.
QImage readPictureFile(const QString& path);

} // namespace tamberlo::skinpaint
