#pragma once

#include "skin/dialogs.h"
#include "skin/skinwindow.h"

#include <QList>

class QEventLoop;

namespace tamberlo {

class SkinButton;

// Buttons of a button set 0..5, from the right. Unknown sets give set 0.
QList<MessageButton> messageButtons(int buttonSet);

// The skinned message box: modal, answers with the code of the button
// pressed; any other way of closing it (close button, Escape, the window
// manager) answers 1.
class SkinMessageBox : public SkinWindow {
    Q_OBJECT
public:
    static constexpr int ClosedAnswer = 1;

    explicit SkinMessageBox(const SkinMessageOptions& options);
    ~SkinMessageBox() override;

    // Shows the box and waits for the answer.
    int exec();
    // Convenience: builds, runs and destroys a box.
    static int ask(const SkinMessageOptions& options);

    // Buttons from the right (index 0 is the rightmost).
    QList<SkinButton*> buttons() const { return buttons_; }
    SkinButton* defaultButton() const;
    int answer() const { return answer_; }
    QString text() const;
    QRect iconRect() const { return iconRect_; }
    QRect textRect() const;
    int iconKind() const { return options_.icon; }

signals:
    void answered(int answer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void finish(int answer);

    SkinMessageOptions options_;
    QList<SkinButton*> buttons_;
    QList<int> answers_;
    class SkinLabel* textLabel_ = nullptr;
    QRect iconRect_;
    int answer_ = ClosedAnswer;
    bool answered_ = false;
    QEventLoop* loop_ = nullptr;
};

} // namespace tamberlo
