#pragma once

#include "skin/dialogs.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace tamberlo::test {

// Answers every dialog at once and remembers what was asked, installed as the
// process-wide dialogs while it lives. `whileShown` runs inside a skin message
// box call, to look at the windows while the box would be up.
class FakeDialogs : public Dialogs {
public:
    struct Plain {
        QString text;
        QString title;
        PlainIcon icon;
    };
    struct Balloon {
        QPoint pos;
        QString text;
        int icon;
    };

    FakeDialogs() { setDialogsForTesting(this); }
    ~FakeDialogs() override { setDialogsForTesting(nullptr); }

    void plainMessage(const QString& text, const QString& title, PlainIcon icon) override {
        plain.push_back({text, title, icon});
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                     const QString&) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&) override { return QString(); }
    QString saveFileName(QWidget*, const QString&) override { return QString(); }
    int skinMessage(const SkinMessageOptions& options) override {
        skin.push_back(options);
        if (whileShown)
            whileShown(options);
        return 0;
    }
    void balloonTip(QPoint screenPos, const QString& text, int icon) override {
        balloons.push_back({screenPos, text, icon});
    }

    std::vector<Plain> plain;
    std::vector<SkinMessageOptions> skin;
    std::vector<Balloon> balloons;
    std::function<void(const SkinMessageOptions&)> whileShown;
};

} // namespace tamberlo::test
