#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineView;

namespace tamberlo {
class SkinHyperlink;
class SkinLabel;
} // namespace tamberlo

namespace tamberlo::launcher {

// The web-radio panel of the home page: a browser behind a placeholder
// picture, four frame lines and the forum link. The placeholder goes only
// when a load finishes at exactly the radio page's address; right clicks in
// the page open no browser menu.
class SideWebPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 417;
    static constexpr int Height = 303;

    // `radioPage` is compared as exact text with the browser's address.
    explicit SideWebPanel(const QString& radioPage, QWidget* parent = nullptr);

    // Creates the browser and starts loading the radio page. Called once the
    // main window has been painted, so starting the browser engine does not
    // hold up the first picture.
    void startBrowser();

    QWebEngineView* view() const { return view_; }
    QLabel* placeholder() const { return placeholder_; }
    SkinHyperlink* link() const { return link_; }

signals:
    // The radio page finished loading at its exact address.
    void radioPageShown();

private:
    void loadFinished(bool ok);

    QString radioPage_;
    QWebEngineView* view_ = nullptr;
    QLabel* placeholder_;
    SkinHyperlink* link_;
};

} // namespace tamberlo::launcher
