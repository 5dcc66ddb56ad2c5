#include "trayicon.h"

#include "launcher/windows/launchericon.h"
#include "platform/statusnotifier.h"

#include <QIcon>

namespace tamberlo::launcher {

TrayIcon::TrayIcon(std::function<void()> toggleMainWindow, std::function<void()> showMainMenu,
                   QObject* parent)
    : QObject(parent), icon_(new QSystemTrayIcon(this)), toggle_(std::move(toggleMainWindow)),
      showMenu_(std::move(showMainMenu)), activationsOnly_(statusNotifierTrayInUse()) {
    icon_->setIcon(launcherIcon());
    icon_->setToolTip(QStringLiteral("Tamberlo"));
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::handle);
    icon_->show();
}

TrayIcon::~TrayIcon() {
    icon_->hide();
}

namespace {

std::optional<bool> assumedAvailable;

} // namespace

bool TrayIcon::available() {
    return assumedAvailable ? *assumedAvailable : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setAvailableForTesting(std::optional<bool> available) {
    assumedAvailable = available;
}

void TrayIcon::handle(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        if (toggle_)
            toggle_();
        break;
    case QSystemTrayIcon::Trigger:
        // An embedding tray reports the first click of a double click as an
        // activation too; only a status-notifier host means a click by it.
        if (activationsOnly_ && toggle_)
            toggle_();
        break;
    case QSystemTrayIcon::Context:
        if (showMenu_)
            showMenu_();
        break;
    default: // the middle button does nothing
        break;
    }
}

} // namespace tamberlo::launcher
