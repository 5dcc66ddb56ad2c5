#pragma once

#include "newsspoof/presslabel.h"

namespace tamberlo::newsspoof {

// The label that covers the empty picture box. Its lines are set one font
// height apart (plus a little leading) instead of at the CJK face's much
// larger natural spacing, so the whole invitation fits the box the way it
// does with the usual Chinese system faces.
class CoverLabel : public PressLabel {
    Q_OBJECT
public:
    explicit CoverLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tamberlo::newsspoof
