#include "versioncheck.h"

#include "common/files.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "common/version.h"

namespace tamberlo::launcher {

QString announcedVersion() {
    return readIniValue(runPath(localfiles::kUpdateInfoCopy), updateinfo::kVersionSection,
                        updateinfo::kNewestVersion, kOwnVersion);
}

bool newVersionAnnounced() {
    // Byte for byte, case-sensitive: the own version is ASCII, so equal texts
    // are equal GBK bytes.
    return announcedVersion() != kOwnVersion;
}

bool skinHintMarkerPresent() {
    return fileExists(runPath(localfiles::kFirstRunMarker));
}

bool showSkinHintAtStart() {
    return skinHintMarkerPresent() && !newVersionAnnounced();
}

} // namespace tamberlo::launcher
