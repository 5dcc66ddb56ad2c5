#include "browserengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

// Qt's global share context, which the browser engine renders through. Qt
// makes it at start-up only when asked to before the application exists
// (Qt::AA_ShareOpenGLContexts), which would put the OpenGL driver into every
// start; it is made here, before the browser module and its engine load,
// so the engine finds it when it starts up.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tamberlo::launcher {

bool browserEngineBuilt() {
    return true;
}

bool canHoldBrowserProgram() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qEnvironmentVariableIsEmpty("TAMBERLO_BROWSER_IN_PROCESS");
}

// The module beside the program; a program run from the build tree finds it
// in the build's run directory.
const BrowserModule& browserModule() {
    static const BrowserModule found = [] {
        if (!qt_gl_global_share_context()) {
            auto* shared = new QOpenGLContext(QCoreApplication::instance());
            shared->create();
            qt_gl_set_global_share_context(shared);
        }
        const QStringList dirs = {QCoreApplication::applicationDirPath(),
                                  QStringLiteral(TAMBERLO_BUILD_RUNDIR)};
        for (const QString& dir : dirs) {
            QLibrary module(QDir(dir).filePath(QStringLiteral("radiobrowsermodule")));
            BrowserModule m;
            m.create =
                reinterpret_cast<decltype(m.create)>(module.resolve("tamberloCreateRadioBrowser"));
            m.setDiscarded = reinterpret_cast<decltype(m.setDiscarded)>(
                module.resolve("tamberloSetRadioBrowserDiscarded"));
            if (m.create)
                return m; // the module stays loaded for the rest of the run
        }
        return BrowserModule{};
    }();
    return found;
}

} // namespace tamberlo::launcher
