// The second baseline of the start-up benchmark: the bare window with one
// line of Chinese and one line of Latin text in the launcher's fonts, which
// any Chinese window pays for (the font configuration read, the CJK face
// opened) before its first picture.

#include "baselinewindow.h"
#include "skin/painting.h"

int main(int argc, char** argv) {
    return tamberlo::bench::runBaselineWindow(argc, argv, QStringLiteral("Text"), [](QPainter& p) {
        p.setPen(Qt::white);
        p.setFont(tamberlo::skinpaint::font(12));
        p.drawText(20, 40, QStringLiteral("当前使用版本：服务器最新版本更新时间"));
        p.drawText(20, 60, QStringLiteral("Tamberlo v4.0.5 - the launcher's Latin text"));
    });
}
