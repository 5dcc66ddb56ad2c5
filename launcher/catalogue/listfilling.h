#pragma once

#include <QByteArray>

namespace tamberlo {
class SkinList;
}

namespace tamberlo::launcher {

struct ExternalFilesRows;
struct SiteRows;

// Gives the external-files list a new 30x30 icon set and all its rows at
// once: the downloaded or the absent icon for each row (the set shares the
// pixels of identical pictures). The selection is cleared.
void fillExternalFilesList(SkinList& list, const ExternalFilesRows& rows,
                           const QByteArray& downloadedIcon, const QByteArray& absentIcon);

// All rows of the site list at once: the name, then the inclusion time.
void fillSiteList(SkinList& list, const SiteRows& rows);

} // namespace tamberlo::launcher
