#pragma once

#include <QByteArray>

namespace tamberlo::updater {

enum class UpdaterStart {
    AskForLauncher, // no argument: tell the user to start the launcher, then end
    EndSilently,    // a first argument other than the launch token
    Run,
};

// Decides from the command line whether the updater may run.
UpdaterStart decideUpdaterStart(int argc, const char* const* argv, const QByteArray& launchToken);

} // namespace tamberlo::updater
