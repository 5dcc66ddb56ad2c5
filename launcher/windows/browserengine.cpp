#include "browserengine.h"

#include "common/rundir.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>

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

// The module of the run directory, and no other.
const BrowserModule& browserModule() {
    static const BrowserModule found = [] {
        if (!qt_gl_global_share_context()) {
            auto* shared = new QOpenGLContext(QCoreApplication::instance());
            shared->create();
            qt_gl_set_global_share_context(shared);
        }
        QLibrary module(runPath(u"\\radiobrowsermodule"));
        BrowserModule m;
        m.create =
            reinterpret_cast<decltype(m.create)>(module.resolve("tamberloCreateRadioBrowser"));
        m.setDiscarded = reinterpret_cast<decltype(m.setDiscarded)>(
            module.resolve("tamberloSetRadioBrowserDiscarded"));
        if (!m.create)
            return BrowserModule{};
        return m; // the module stays loaded for the rest of the run
    }();
    return found;
}

} // namespace tamberlo::launcher
