/*
 * Turns SIGTERM and SIGINT into requested() through a pipe: the handler only writes a byte, and
 * the notifier has drain() emit from the event loop, where ordinary code may run. The write end
 * and the previous handlers are shared by the whole process, so one object at a time may exist.
 */
#include "platform/terminationsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tamberlo {

namespace {

int writeEnd = -1;
struct sigaction previousTerm;
struct sigaction previousInt;

extern "C" void onTerminationSignal(int) {
    // The write may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request that has not been read.
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGINT, &action, &previousInt);
}

TerminationSignals::~TerminationSignals() {
    if (pipe_[0] < 0)
        return;
    // The old handlers return before the pipe closes, so no later signal writes to a closed
    // descriptor.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    writeEnd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::drain() {
    char bytes[64];
    ssize_t n;
    int count = 0;
    // Empties the non-blocking pipe, so three quick signals can end in one requested().
    while ((n = ::read(pipe_[0], bytes, sizeof bytes)) > 0)
        count += int(n);
    if (count > 0)
        emit requested();
}

} // namespace tamberlo
