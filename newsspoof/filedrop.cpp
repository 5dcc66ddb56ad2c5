/*
 * Decides whether a drag is welcome and turns a drop into text. Both steps filter through
 * localFiles(), so a drag is accepted on the same terms as the drop that follows. Other links are
 * skipped, and a mixed drop keeps its local files.
 */
#include "newsspoof/filedrop.h"

#include "newsspoof/core/dropextension.h"

#include <QDropEvent>
#include <QMimeData>

namespace tamberlo::newsspoof {
namespace {

QList<QUrl> localFiles(const QMimeData* mime) {
    QList<QUrl> files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

} // namespace

bool acceptsFileDrag(QDropEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return false;
    event->acceptProposedAction();
    return true;
}

QString takeFileDrop(QDropEvent* event) {
    const QList<QUrl> files = localFiles(event->mimeData());
    if (files.isEmpty())
        return QString();
    event->acceptProposedAction();
    return droppedFileText(files);
}

} // namespace tamberlo::newsspoof
