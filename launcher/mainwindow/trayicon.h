#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

namespace tamberlo::launcher {

// The launcher's notification-area icon: the program icon with the tip
// "Tamberlo". A left double click toggles the main window, the right button
// brings up the main menu, a single left click does nothing. A status-notifier
// host (KDE, GNOME's AppIndicator extension, Wayland desktops) reports a
// click only as an activation and never a double click: there the activation
// toggles. The icon goes from the notification area when this object goes.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(std::function<void()> toggleMainWindow, std::function<void()> showMainMenu,
             QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a notification area at this moment.
    static bool available();
    // Tests on a platform without any (offscreen) say what to assume;
    // nullopt asks the desktop again.
    static void setAvailableForTesting(std::optional<bool> available);

    QSystemTrayIcon* icon() const { return icon_; }
    // True where clicks arrive only as activations.
    bool activationsOnly() const { return activationsOnly_; }
    // What the icon does with one of its notifications.
    void handle(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon* icon_;
    std::function<void()> toggle_;
    std::function<void()> showMenu_;
    bool activationsOnly_;
};

} // namespace tamberlo::launcher
