#include "platform/inputwatch.h"

#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <windows.h>

namespace tamberlo {

// A pipe cannot be waited for with the event loop here: a thread of its own
// reads until the end and then posts to the application object, which
// outlives the watch; the watch cuts the link when it goes.
struct StandardInputWatch::Reader {
    std::shared_ptr<std::atomic<StandardInputWatch*>> link =
        std::make_shared<std::atomic<StandardInputWatch*>>(nullptr);
};

StandardInputWatch::StandardInputWatch(QObject* parent)
    : QObject(parent), reader_(std::make_unique<Reader>()) {
    reader_->link->store(this);
    std::thread([link = reader_->link] {
        const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        char buffer[256];
        DWORD got = 0;
        while (input && input != INVALID_HANDLE_VALUE &&
               ::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [link] {
                    if (StandardInputWatch* watch = link->load())
                        emit watch->ended();
                },
                Qt::QueuedConnection);
    }).detach();
}

StandardInputWatch::~StandardInputWatch() {
    reader_->link->store(nullptr);
}

} // namespace tamberlo
