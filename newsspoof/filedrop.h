#pragma once

class QDragMoveEvent;
class QDropEvent;
class QString;

namespace tamberlo::newsspoof {

// Shared drop handling of the two drop targets: local files only.
bool acceptsFileDrag(QDropEvent* event);
// The dropped files as one text; empty when the drop holds no local file.
QString takeFileDrop(QDropEvent* event);

} // namespace tamberlo::newsspoof
