// The side panel's browser as a module of its own: the launcher loads it
// only after the main window's first paint, so that neither the browser
// engine's libraries nor its graphics set-up are part of the start.

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

// The launcher made Qt's global share context before loading this module
// (see the side panel); a program that did not gets it here.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

extern "C" Q_DECL_EXPORT QWidget* tamberloCreateRadioBrowser(QWidget* parent) {
    if (!qt_gl_global_share_context()) {
        auto* shared = new QOpenGLContext(qApp);
        shared->create();
        qt_gl_set_global_share_context(shared);
    }
    return new QWebEngineView(parent);
}

// A discarded page gives its memory back (its renderer process ends when no
// other page needs it); made active again, it loads anew.
extern "C" Q_DECL_EXPORT void tamberloSetRadioBrowserDiscarded(QWidget* view, bool discarded) {
    QWebEnginePage* page = static_cast<QWebEngineView*>(view)->page();
    page->setLifecycleState(discarded ? QWebEnginePage::LifecycleState::Discarded
                                      : QWebEnginePage::LifecycleState::Active);
}
