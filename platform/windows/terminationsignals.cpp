#include "platform/terminationsignals.h"

namespace tamberlo {

// Windows ends a program's session through its windows' messages, which the
// main window's close handling already meets; there is no signal to watch.
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() {
}

} // namespace tamberlo
