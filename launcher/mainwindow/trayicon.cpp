#include "trayicon.h"

#include <QIcon>

namespace tamberlo::launcher {

TrayIcon::TrayIcon(std::function<void()> toggleMainWindow, std::function<void()> showMainMenu,
                   QObject* parent)
    : QObject(parent), icon_(new QSystemTrayIcon(this)), toggle_(std::move(toggleMainWindow)),
      showMenu_(std::move(showMainMenu)) {
    icon_->setIcon(QIcon(QStringLiteral(":/launcher/icon.png")));
    icon_->setToolTip(QStringLiteral("Tamberlo"));
    connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::handle);
    icon_->show();
}

TrayIcon::~TrayIcon() {
    icon_->hide();
}

void TrayIcon::handle(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        if (toggle_)
            toggle_();
        break;
    case QSystemTrayIcon::Context:
        if (showMenu_)
            showMenu_();
        break;
    default: // a single click and the middle button do nothing
        break;
    }
}

} // namespace tamberlo::launcher
