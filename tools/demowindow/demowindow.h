#pragma once

#include <QSize>
#include <QString>

struct DemoWindowTexts {
    QString title;
    QString headline;
    QString note;
    int headlineGrowth = 6; // points added to the headline's font
    QSize size;
};

// Shows the window and runs the application's event loop; the application
// object must exist.
int runDemoWindow(const DemoWindowTexts& texts);
