#pragma once

#include <QByteArray>

namespace tamberlo::skinpaint {

// True when the picture's header declares more pixels than the image
// decoder may allocate (QImageReader's allocation limit): decoding it would
// be refused, so such a file is turned away before it is used anywhere.
// Reads the header only.
bool exceedsDecodeLimit(const QByteArray& bytes);

} // namespace tamberlo::skinpaint
