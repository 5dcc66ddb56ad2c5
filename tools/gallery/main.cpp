// A gallery of the skinned elements, for looking at the kit on any display.
//
//   tamberlo-gallery [--page N] [--balloon] [--boxes] [--menu] [--look N]

#include "gallerywindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

// Options are parsed before any window exists, so --help or an unknown option ends the program
// inside process() without showing one.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tamberlo-gallery"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Page to show first (1-5)."),
                            QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption look(QStringLiteral("look"), QStringLiteral("Look to start with (1-4)."),
                            QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption balloon(QStringLiteral("balloon"),
                               QStringLiteral("Show the balloon tip at the appearance button."));
    QCommandLineOption boxes(QStringLiteral("boxes"),
                             QStringLiteral("Open every message-box button set at once."));
    QCommandLineOption menu(QStringLiteral("menu"), QStringLiteral("Pop the main menu up."));
    QCommandLineOption backdrop(QStringLiteral("backdrop"),
                                QStringLiteral("Paint a desktop behind the windows (for pictures "
                                               "taken on a bare X server)."));
    parser.addOptions({page, look, balloon, boxes, menu, backdrop});
    parser.process(app);

    // Declared outside the if so that it lives until the event loop ends; without --backdrop it is
    // never shown. It is shown before the gallery, which then opens in front of it.
    QWidget desk(nullptr, Qt::FramelessWindowHint);
    if (parser.isSet(backdrop)) {
        QPalette palette;
        QLinearGradient g(0, 0, 0, 1024);
        g.setColorAt(0, QColor(58, 74, 96));
        g.setColorAt(1, QColor(28, 36, 50));
        palette.setBrush(QPalette::Window, g);
        desk.setPalette(palette);
        desk.setAutoFillBackground(true);
        desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
        desk.show();
    }

    GalleryWindow window;
    window.move(40, 40);
    // Options count from 1 and the methods from 0, hence the - 1 after clamping. Text that is no
    // number converts to 0 and is raised to 1, giving look 0; 9 is lowered to 4, giving look 3.
    window.applyLook(std::clamp(parser.value(look).toInt(), 1, 4) - 1);
    window.showPage(std::clamp(parser.value(page).toInt(), 1, 5) - 1);
    window.showWithEffect();

    // Extras wait for the reveal to finish.
    QTimer::singleShot(400, &window, [&] {
        // The lambda uses parser and window by reference, which holds because both are locals of
        // main and outlast app.exec(). The options are independent and may be combined.
        if (parser.isSet(balloon))
            window.showBalloon();
        if (parser.isSet(boxes))
            window.showAllMessageBoxes();
        if (parser.isSet(menu))
            window.popUpMenu(window.mapToGlobal(QPoint(560, 250)));
    });
    return app.exec();
}
