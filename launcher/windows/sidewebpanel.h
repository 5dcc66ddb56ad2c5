#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;

namespace tamberlo {
class SkinHyperlink;
class SkinLabel;
} // namespace tamberlo

namespace tamberlo::launcher {

// The web-radio panel of the home page: a browser behind a placeholder
// picture, four frame lines and the forum link. The placeholder goes only
// when a load finishes at exactly the radio page's address; right clicks in
// the page open no browser menu. The browser (a QWebEngineView) comes from
// the module "radiobrowser" beside the program, loaded on first use.
class SideWebPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 417;
    static constexpr int Height = 303;

    // `radioPage` is compared as exact text with the browser's address.
    explicit SideWebPanel(const QString& radioPage, QWidget* parent = nullptr);

    // Loads the browser module, creates the browser and starts loading the
    // radio page. Called once the main window has been painted, so starting
    // the browser engine does not hold up the first picture. Without the
    // module the placeholder simply stays.
    void startBrowser();

    // Lets the page go (the browser engine's discarded state) while the
    // panel cannot be seen, and loads it again when it can. Only for a
    // hidden panel; nothing happens before the browser exists.
    void setPageDiscarded(bool discarded);
    bool pageDiscarded() const { return discarded_; }

    // The browser, a QWebEngineView; nullptr before startBrowser().
    QWidget* view() const { return view_; }
    QLabel* placeholder() const { return placeholder_; }
    SkinHyperlink* link() const { return link_; }

signals:
    // The radio page finished loading at its exact address.
    void radioPageShown();

private slots:
    void loadFinished(bool ok);

private:
    QString radioPage_;
    QWidget* view_ = nullptr;
    bool discarded_ = false;
    QLabel* placeholder_;
    SkinHyperlink* link_;
};

} // namespace tamberlo::launcher
