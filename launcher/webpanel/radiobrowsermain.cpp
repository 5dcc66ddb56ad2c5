// The side panel's browser as a program of its own. The launcher starts it
// while its main window can be seen and ends it when the window goes to the
// tray, so the browser engine's memory (its libraries, its graphics driver
// and its helper processes) leaves with it. Its window is a child of a window
// of the launcher's, named on the command line:
//   radiobrowser PARENT-WINDOW X Y WIDTH HEIGHT ADDRESS
// At each finished load it writes "loaded 1 ADDRESS" (or "loaded 0 ADDRESS")
// on a line of standard output. It ends when its standard input closes, so
// it never outlives the launcher. The engine's own messages go to standard
// error, where the launcher keeps them off the console.

#include "platform/inputwatch.h"
#include "platform/os/processinfo.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>
#include <cstdio>

namespace {

struct Arguments {
    WId parent = 0;
    QRect geometry;
    QUrl address;
};

bool parseArguments(const QStringList& args, Arguments& out) {
    if (args.size() != 7)
        return false;
    bool ok[5] = {};
    out.parent = args[1].toULongLong(&ok[0]);
    out.geometry = QRect(args[2].toInt(&ok[1]), args[3].toInt(&ok[2]), args[4].toInt(&ok[3]),
                         args[5].toInt(&ok[4]));
    out.address = QUrl(args[6]);
    for (bool b : ok)
        if (!b)
            return false;
    return out.parent != 0 && out.geometry.isValid();
}

// Keeps a top-level widget's native window inside a foreign parent. The
// browser view gets a new native window when it starts drawing through the
// GPU, and a new window has no parent of its own.
class HeldInside : public QObject {
public:
    HeldInside(QWidget* widget, QWindow* parent, const QRect& geometry)
        : QObject(widget), widget_(widget), parent_(parent), geometry_(geometry) {
        widget->installEventFilter(this);
        hold();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::WinIdChange &&
            widget_->internalWinId() != 0)
            hold();
        return false;
    }

private:
    void hold() {
        QWindow* window = widget_->windowHandle();
        if (!window || window->parent() == parent_)
            return;
        window->setParent(parent_);
        window->setGeometry(geometry_);
    }

    QWidget* widget_;
    QWindow* parent_;
    QRect geometry_;
};

} // namespace

int main(int argc, char** argv) {
    // The engine's setuid sandbox cannot run as root.
    if (tamberlo::os::runsAsSuperuser() &&
        qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine dumps its settings at info level on its first use.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The engine draws through Qt's shared OpenGL context; this program has
    // nothing else to start, so it is made with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    Arguments args;
    if (!parseArguments(app.arguments(), args)) {
        std::fputs("usage: radiobrowser PARENT-WINDOW X Y WIDTH HEIGHT ADDRESS\n", stderr);
        return 2;
    }
    QWindow* parent = QWindow::fromWinId(args.parent);
    if (!parent)
        return 3;

    QWebEngineView view;
    // The browser's own menu never opens; the page still gets its clicks.
    view.setContextMenuPolicy(Qt::NoContextMenu);
    view.setGeometry(args.geometry);
    view.winId();
    new HeldInside(&view, parent, args.geometry);
    QObject::connect(&view, &QWebEngineView::loadFinished, [&view](bool ok) {
        const QByteArray line =
            "loaded " + QByteArray(ok ? "1 " : "0 ") + view.url().toString().toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    });
    view.show();
    view.setUrl(args.address);

    // The launcher ends this program by closing its standard input, or by
    // ending itself. (exit, not quit: quitting asks the windows first, and
    // a window inside another program's is not asked.)
    tamberlo::StandardInputWatch input;
    QObject::connect(&input, &tamberlo::StandardInputWatch::ended, &app,
                     [] { QCoreApplication::exit(0); });
    return app.exec();
}
