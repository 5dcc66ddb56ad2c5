#include "sidewebpanel.h"

#include "common/deployment.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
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

namespace {

constexpr quint32 kFrameColour = 0xB4FFFFFF;

struct BrowserModule {
    QWidget* (*create)(QWidget* parent) = nullptr;
    void (*setDiscarded)(QWidget* view, bool discarded) = nullptr;
};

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
            QLibrary module(QDir(dir).filePath(QStringLiteral("radiobrowser")));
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

} // namespace

SideWebPanel::SideWebPanel(const QString& radioPage, QWidget* parent)
    : QWidget(parent), radioPage_(radioPage) {
    resize(Width, Height);

    placeholder_ = new QLabel(this);
    placeholder_->setGeometry(2, 2, 413, 180);
    placeholder_->setPixmap(QPixmap(QStringLiteral(":/launcher/placeholder.png")));
    placeholder_->setScaledContents(true);

    const QRect lines[] = {QRect(0, 0, 421, 2), QRect(-1, 182, 421, 2), QRect(0, 0, 2, 184),
                           QRect(415, 0, 2, 184)};
    for (const QRect& r : lines) {
        auto* line = new SkinLabel(QString(), this);
        line->setGeometry(r);
        line->setBackgroundColour(kFrameColour);
    }

    auto* forumCaption = new SkinLabel(QStringLiteral("官方论坛："), this);
    forumCaption->setGeometry(180, 282, 57, 20);
    forumCaption->setColour(0xFEFFFFFF);
    link_ = new SkinHyperlink(deployment().sidePanelLink, this);
    link_->setGeometry(239, 282, 174, 20);
    link_->setTarget(deployment().sidePanelLink);
    link_->setColour(0xFEFFFFFF);
}

void SideWebPanel::startBrowser() {
    if (view_)
        return;
    const auto create = browserModule().create;
    if (!create)
        return;
    view_ = create(this);
    view_->setGeometry(0, 0, 417, 184);
    // The browser's own menu never opens; the page still gets its clicks.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->lower(); // behind the placeholder and the frame lines
    connect(view_, SIGNAL(loadFinished(bool)), this, SLOT(loadFinished(bool)));
    view_->show();
    view_->setProperty("url", QUrl(radioPage_));
}

void SideWebPanel::setPageDiscarded(bool discarded) {
    const auto setDiscarded = browserModule().setDiscarded;
    if (!view_ || !setDiscarded || discarded == discarded_)
        return;
    discarded_ = discarded;
    setDiscarded(view_, discarded);
}

void SideWebPanel::loadFinished(bool ok) {
    // An error page or a redirect leaves the placeholder in front.
    if (!ok || !view_ || view_->property("url").toUrl().toString() != radioPage_)
        return;
    placeholder_->hide();
    emit radioPageShown();
}

} // namespace tamberlo::launcher
