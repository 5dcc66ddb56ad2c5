/*
 * Hands prepared rows to the list widgets. Both functions collect the rows first and set them with
 * a single call; for external files a new image set is filled along the way, as a row stores the
 * number that adding its icon returned.
 */
#include "listfilling.h"

#include "launcher/catalogue/cataloguelists.h"
#include "skin/imagelist.h"
#include "skin/skinlist.h"

#include <memory>

namespace tamberlo::launcher {

void fillExternalFilesList(SkinList& list, const ExternalFilesRows& rows,
                           const QByteArray& downloadedIcon, const QByteArray& absentIcon) {
    auto icons = std::make_shared<ImageList>(QSize(30, 30));
    QList<SkinList::Row> listRows;
    listRows.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        listRows.append({QStringList{rows.texts[i]},
                         icons->add(rows.downloaded[i] ? downloadedIcon : absentIcon)});
    // The new images go in before the rows whose numbers refer to them.
    list.setImageList(std::move(icons));
    list.setRows(std::move(listRows));
}

void fillSiteList(SkinList& list, const SiteRows& rows) {
    QList<SkinList::Row> listRows;
    listRows.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        listRows.append({QStringList{rows.names[i], rows.times[i]}, -1});
    list.setRows(std::move(listRows));
}

} // namespace tamberlo::launcher
