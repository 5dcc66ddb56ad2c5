#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tamberlo::test {

// A private D-Bus session bus on which the AT-SPI registry starts when first
// asked for, as in a desktop session with a screen reader. Programs started
// with apply()'s environment publish their accessible tree there; the
// client below (tests/support/atspi_client.py) reads and presses it as a
// screen reader would, by role and name instead of by coordinates.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool isReady() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    // The bus, and Qt's accessibility turned on without a desktop's setting.
    void apply(QProcessEnvironment& env) const;

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs the client: `app` is the program's accessible name.
    Result client(const QString& app, const QStringList& args, int timeoutMs = 30000) const;

    // Does the default action (or the named one) of the first showing element
    // with that AT-SPI role and name: a click for a button or a tab, a
    // double-click for a list row. False when none turned up in time.
    bool press(const QString& app, const QString& role, const QString& name,
               const QString& action = {}) const;
    bool has(const QString& app, const QString& role, const QString& name,
             double timeoutSeconds = 20) const;
    // The current value of a progress bar or the like; NaN when not found.
    double value(const QString& app, const QString& role, const QString& name) const;

private:
    QString address_;
    qint64 busPid_ = 0;
};

} // namespace tamberlo::test
