#pragma once

#include "platform/downloadmanager.h"

#include <QString>

namespace tamberlo::updater {

// The new build's address may be fetched only with these schemes.
bool isDownloadAddress(const QString& address);

// Sets the members the updater owns, in the documented order; every other
// member keeps its value.
void fillUpdateTaskSettings(TaskSettings& settings, const QString& address,
                            const QString& localFile, DownloadEventRoutine eventRoutine);

} // namespace tamberlo::updater
