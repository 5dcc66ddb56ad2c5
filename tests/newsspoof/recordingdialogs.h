/*
 * Stands in for the real dialogs in tests, so that nothing waits for a user. A test fills the
 * answer queues, installs the object through DialogsScope and runs the code under test. Each
 * prompt or file request is recorded first and then takes the front answer of its queue, so
 * answers must be queued in the order the dialogs will open.
 */
#pragma once

#include "skin/dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace tamberlo::test {

// Answers the dialogs from queues and records what was asked.
class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        PlainIcon icon;
    };
    struct Input {
        QString prompt;
        QString title;
        QString current;
    };

    std::vector<Message> messages;
    std::vector<Input> inputs;
    QStringList openFilters;
    QStringList saveFilters;

    // Answers; an empty queue answers "cancelled".
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    // A queued nullopt cancels one dialog and lets later answers follow; a queued empty string
    // counts as confirmed.
    std::deque<std::optional<QString>> inputAnswers;

    void plainMessage(const QString& text, const QString& title, PlainIcon icon) override {
        messages.push_back({text, title, icon});
    }
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString& title,
                                     const QString& current) override {
        inputs.push_back({prompt, title, current});
        if (inputAnswers.empty())
            return std::nullopt;
        // Both parts are copied out before pop_front, which destroys the element front() refers
        // to.
        const bool confirmed = inputAnswers.front().has_value();
        const QString text = inputAnswers.front().value_or(QString());
        inputAnswers.pop_front();
        return confirmed ? std::optional<QString>(text) : std::nullopt;
    }
    QString openFileName(QWidget*, const QString& filter) override {
        openFilters << filter;
        return take(openAnswers, QString());
    }
    QString saveFileName(QWidget*, const QString& filter) override {
        saveFilters << filter;
        return take(saveAnswers, QString());
    }
    int skinMessage(const SkinMessageOptions&) override { return 0; }
    void balloonTip(QPoint, const QString&, int) override {}

private:
    // An empty queue yields `cancelled`, here an empty file name.
    template <typename T> static T take(std::deque<T>& queue, T cancelled) {
        if (queue.empty())
            return cancelled;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Installs the recording dialogs for one scope.
class DialogsScope {
public:
    // Ending a scope installs nullptr, not the previous dialogs, so scopes must not be nested.
    explicit DialogsScope(Dialogs* d) { setDialogsForTesting(d); }
    ~DialogsScope() { setDialogsForTesting(nullptr); }
};

} // namespace tamberlo::test
