// The baseline of the start-up benchmark: a bare Qt window of the main
// window's size that reports its first paint the way Norvask does.

#include "baselinewindow.h"

int main(int argc, char** argv) {
    return tamberlo::bench::runBaselineWindow(argc, argv, QStringLiteral("Bare"), [](QPainter&) {});
}
