#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace tamberlo::launcher {

// The launcher's notification-area icon: the program icon with the tip
// "Tamberlo". A left double click toggles the main window, the right button
// brings up the main menu, a single left click does nothing. The icon goes
// from the notification area when this object goes.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(std::function<void()> toggleMainWindow, std::function<void()> showMainMenu,
             QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* icon() const { return icon_; }
    // What the icon does with one of its notifications.
    void handle(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon* icon_;
    std::function<void()> toggle_;
    std::function<void()> showMenu_;
};

} // namespace tamberlo::launcher
