/*
 * Asks the kernel about the running process and names its threads.
 */
#include "platform/os/processinfo.h"

#include <QFileInfo>
#include <pthread.h>
#include <unistd.h>

namespace tamberlo::os {

QString executablePath() {
    // The kernel knows the executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

bool runsAsSuperuser() {
    // The effective id decides, so a set-user-ID root start counts too.
    return ::geteuid() == 0;
}

void nameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

} // namespace tamberlo::os
