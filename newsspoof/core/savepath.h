#pragma once

#include <QString>

namespace tamberlo::newsspoof {

// The name a picture is saved under: ".jpg" is appended unless the exact
// text ".jpg" starts within the last five bytes of the path's file-name
// bytes (so "x.jpg" and "x.jpg1" stay, "x" and "x.JPG" get ".jpg").
QString savePathWithJpg(const QString& path);

} // namespace tamberlo::newsspoof
