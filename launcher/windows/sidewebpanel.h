#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QTimer;
class QWindow;

namespace tamberlo {
class SkinHyperlink;
class SkinLabel;
} // namespace tamberlo

namespace tamberlo::launcher {

class RadioBrowserProcess;

// The web-radio panel of the home page: a browser behind a placeholder
// picture, four frame lines and the forum link. The placeholder goes only
// when a load finishes at exactly the radio page's address; right clicks in
// the page open no browser menu.
//
// On X11 the browser is the program "radiobrowser" beside the launcher, its
// window held inside the panel; the program ends while the panel cannot be
// seen, and the browser engine's memory with it. Where another program's
// window cannot be held, the browser (a QWebEngineView) comes from the
// module "radiobrowsermodule" and lives in the launcher, its page discarded while
// the panel cannot be seen. A build without the browser engine keeps the
// placeholder, and a click on it opens the radio page in the default browser.
class SideWebPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 417;
    static constexpr int Height = 303;
    static constexpr int RestartDelayMs = 400;

    // `radioPage` is compared as exact text with the browser's address.
    explicit SideWebPanel(const QString& radioPage, QWidget* parent = nullptr);
    ~SideWebPanel() override;

    // The picture shown until the page has loaded, as stored, for decoding
    // ahead of the panel's construction.
    static QByteArray placeholderPicture();

    // Starts the browser program (or loads the browser module and creates
    // the browser), loading the radio page. Called once the main window has
    // been painted, so starting the browser engine does not hold up the first
    // picture. Without either the placeholder simply stays.
    void startBrowser();

    // Lets the page go while the panel cannot be seen (the browser program
    // ends; the module's page is discarded) and loads it again when it can,
    // the placeholder in front until it has loaded. Only for a hidden panel;
    // nothing happens before startBrowser(). The browser program starts
    // again only once the panel has stayed shown for RestartDelayMs, so
    // quick hiding and showing never starts a browser engine for nothing.
    void setPageDiscarded(bool discarded);
    bool pageDiscarded() const { return discarded_; }

    // The browser in the launcher, a QWebEngineView; nullptr before
    // startBrowser() and while the browser is a program of its own.
    QWidget* view() const { return view_; }
    // The browser program and the window of the panel that holds its window;
    // nullptr while the browser is in the launcher.
    RadioBrowserProcess* browserProcess() const { return process_; }
    QWidget* browserFrame() const { return frame_; }
    QLabel* placeholder() const { return placeholder_; }
    SkinHyperlink* link() const { return link_; }

signals:
    // The radio page finished loading at its exact address.
    void radioPageShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void loadFinished(bool ok);

private:
    bool startBrowserProgram();
    void startProgramInFrame();
    void startBrowserModule();
    void browserLoaded(bool ok, const QString& address);
    void browserEnded();

    QString radioPage_;
    QWidget* view_ = nullptr;
    RadioBrowserProcess* process_ = nullptr;
    QWidget* frame_ = nullptr;
    QTimer* restart_ = nullptr;
    bool discarded_ = false;
    QLabel* placeholder_;
    SkinHyperlink* link_;
};

} // namespace tamberlo::launcher
