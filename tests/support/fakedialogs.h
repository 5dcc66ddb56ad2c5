#pragma once

#include "skin/dialogs.h"
#include "skin/skinmessagebox.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tamberlo::test {

// The shared GUI test double for every dialog: records what was asked,
// answers from queues (an empty queue answers "cancelled", or 1 for the
// skinned box, as closing it would), and installs itself as the process-wide
// dialogs while it lives. `whileShown` runs inside a skinned box, to look at
// the windows while the box would be up. With `insideBox` set, skinned boxes
// are the real ones instead: laid out and shown as the program shows them,
// `insideBox` runs from the box's own event loop with the box (to tick what
// it holds, press keys, close it), and the box's answer is returned.
class FakeDialogs : public Dialogs {
public:
    struct Plain {
        QString text;
        QString title;
        PlainIcon icon;
    };
    struct Input {
        QString prompt;
        QString title;
        QString current;
    };
    struct Balloon {
        QPoint pos;
        QString text;
        int icon;
    };

    FakeDialogs() { setDialogsForTesting(this); }
    ~FakeDialogs() override { setDialogsForTesting(nullptr); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void plainMessage(const QString& text, const QString& title, PlainIcon icon) override {
        plain.push_back({text, title, icon});
    }
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString& title,
                                     const QString& current) override {
        inputs.push_back({prompt, title, current});
        std::optional<QString> answer;
        if (!inputAnswers.empty()) {
            answer = inputAnswers.front();
            inputAnswers.pop_front();
        }
        return answer;
    }
    QString openFileName(QWidget*, const QString& filter) override {
        openFilters << filter;
        return take(openAnswers, QString());
    }
    QString saveFileName(QWidget*, const QString& filter) override {
        saveFilters << filter;
        return take(saveAnswers, QString());
    }
    int skinMessage(const SkinMessageOptions& options) override {
        skin.push_back(options);
        if (whileShown)
            whileShown(options);
        if (insideBox) {
            SkinMessageBox box(options);
            QPointer<SkinMessageBox> alive(&box);
            QTimer::singleShot(0, &box, [this, alive] {
                if (alive)
                    insideBox(alive.data());
            });
            return box.exec();
        }
        return take(skinAnswers, 1);
    }
    void balloonTip(QPoint screenPos, const QString& text, int icon) override {
        balloons.push_back({screenPos, text, icon});
    }
    std::optional<quint32> chooseColour(QWidget*, quint32 initial) override {
        colourRequests.push_back(initial);
        return take(colourAnswers, std::optional<quint32>());
    }

    std::vector<Plain> plain;
    std::vector<Input> inputs;
    QStringList openFilters;
    QStringList saveFilters;
    std::vector<SkinMessageOptions> skin;
    std::vector<Balloon> balloons;
    std::vector<quint32> colourRequests;

    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<int> skinAnswers;
    std::deque<std::optional<quint32>> colourAnswers;
    std::function<void(const SkinMessageOptions&)> whileShown;
    std::function<void(SkinMessageBox* box)> insideBox;

private:
    template <typename T> static T take(std::deque<T>& queue, T cancelled) {
        if (queue.empty())
            return cancelled;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace tamberlo::test
