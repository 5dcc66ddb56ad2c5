#pragma once

namespace tamberlo::updater {

enum class FinishOutcome {
    Started,      // checked, renamed to "\Norvaskzxb.exe" and started
    NothingThere, // no downloaded file (or not a regular file)
    CheckFailed,  // a downloaded file that fails the executable check
    RenameFailed, // checked, but it could not be put under its final name
};

// The steps after the download has ended: the temporary file must pass the
// executable check; only then it becomes "\Norvaskzxb.exe", gets the execute
// permission and is started.
FinishOutcome finishUpdate();

} // namespace tamberlo::updater
