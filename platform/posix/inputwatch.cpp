/*
 * Watches standard input from the event loop, discards what arrives and emits ended() when a read
 * meets the end or fails.
 */
#include "platform/inputwatch.h"

#include <QSocketNotifier>
#include <unistd.h>

namespace tamberlo {

struct StandardInputWatch::Reader {
    QSocketNotifier* notifier = nullptr;
};

StandardInputWatch::StandardInputWatch(QObject* parent)
    : QObject(parent), reader_(std::make_unique<Reader>()) {
    reader_->notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(reader_->notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            // Input at its end stays readable, so an enabled notifier would emit ended() over and
            // over.
            reader_->notifier->setEnabled(false);
            emit ended();
        }
    });
}

StandardInputWatch::~StandardInputWatch() = default;

} // namespace tamberlo
