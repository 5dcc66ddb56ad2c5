#pragma once

namespace tamberlo::updater {

// The steps after the download has ended: the temporary file must pass the
// executable check; only then it becomes "\Norvaskzxb.exe", gets the execute
// permission and is started. Returns true when the new build was started.
bool finishUpdate();

} // namespace tamberlo::updater
