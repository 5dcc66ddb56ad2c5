/*
 * Chooses the look at start: a picture with any bytes wins, and only an empty one sends
 * loadStartSkin to the colour file. Text that colourFromText rejects leaves both members unset.
 */
#include "startskin.h"

#include "common/colour.h"
#include "common/files.h"
#include "common/filesreadahead.h"
#include "common/rundir.h"

namespace tamberlo::launcher {

std::optional<quint32> colourFromText(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    // 0xFFFFFF is 16777215, eight digits; with at most 99999999 left, toUInt cannot overflow.
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9')
            return std::nullopt;
    const quint32 value = t.toUInt();
    if (value > 0xFFFFFF)
        return std::nullopt;
    return argbFromColour(value);
}

QString startSkinPath() {
    return currentDirPath(u"UI\\skin\\skin.png");
}

StartSkin loadStartSkin() {
    StartSkin s;
    s.picture = takeFileReadAhead(startSkinPath());
    if (s.picture.isEmpty())
        s.colour = colourFromText(readWholeFile(runPath(u"\\UI\\skin\\Color.txt")));
    return s;
}

} // namespace tamberlo::launcher
