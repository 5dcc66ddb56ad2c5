#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

namespace tamberlo {

// Icons of the skinned message box.
namespace messageicon {
constexpr int Error = 16, Question = 32, Warning = 48, Information = 64;
} // namespace messageicon

// Button sets of the skinned message box.
namespace buttonset {
constexpr int OK = 0, CancelOk = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
} // namespace buttonset

// Icons of the plain (run-time) message box.
enum class PlainIcon { None, Error, Information };

// One button of the skinned message box: its text and the answer it gives.
struct MessageButton {
    QString text;
    int answer = 0;
    bool operator==(const MessageButton&) const = default;
};

// Options of the skinned message box. Icon kinds: 16 error, 32 question,
// 48 warning, 64 information. Button sets 0..5; answers as documented on
// SkinMessageBox. Default button 1 is the rightmost.
struct SkinMessageOptions {
    QWidget* owner = nullptr;
    QString text;
    QString title;
    int icon = 0;
    int buttonSet = 0;
    int defaultButton = 1;
    bool beep = false;
    bool centreOnOwner = false;
    // Called once the box is laid out, with the box and its size.
    std::function<void(QWidget* box, QSize size)> onLaidOut;
    // Own look (no picture, a colour, an opacity, style flags 7, effects 5/6)
    // or the owner's current skin.
    bool ownLook = true;
    quint32 background = 0xFEECECEC; // ARGB
    int opacity = 255;
    int styleFlags = 7;
    int showEffect = 5;
    int closeEffect = 6;
    // Buttons from the right replacing the button set's, for boxes that
    // name their own buttons (empty: the button set decides).
    QList<MessageButton> buttons;
};

// Every dialog a program shows goes through here, so that tests can answer
// them without a desktop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain message box: one OK button, no owner, modal for the program.
    // An empty title shows "信息：".
    virtual void plainMessage(const QString& text, const QString& title, PlainIcon icon) = 0;
    // Text-input box; nullopt when cancelled. An empty title shows "请输入：".
    virtual std::optional<QString> inputText(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& current) = 0;
    // File dialogs with a Windows-style filter ("图片文件(*.jpg)|*.jpg");
    // an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter) = 0;
    // Skinned message box; returns the answer code.
    virtual int skinMessage(const SkinMessageOptions& options) = 0;
    // Balloon tip at a screen point; goes away on a click or after a while.
    virtual void balloonTip(QPoint screenPos, const QString& text, int icon) = 0;
};

// The process-wide dialogs: real widgets unless a test replaced them.
Dialogs& dialogs();
void setDialogsForTesting(Dialogs* d);

// "label|pattern|label|pattern" to a Qt name filter list ("label (pattern)").
QString qtFilterFromWindows(const QString& filter);

} // namespace tamberlo
