/*
 * Checks the conversion of Windows file filters, the input box, the plain message box and the
 * swapping of the dialogs object. A modal dialog holds up the call that opens it, so such a test
 * first hands whenModalShown a callback and then opens the dialog; the callback works the buttons
 * or keys, and the call returns with the result. The dialogs are reached through dialogs(), whose
 * target setDialogsForTesting changes until it is called again with null.
 */
#include "skin/dialogs.h"
#include "skin/inputbox.h"
#include "skintestutil.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tamberlo;
using tamberlo::test::whenModalShown;

// Labels and patterns alternate between the bars, and a closing bar adds nothing. A pattern is
// given in both cases, the written one first, so "*.JPG" becomes "*.JPG *.jpg", while "*.*" has no
// letters and stays single. Without a label the doubled patterns serve as one; a label without a
// pattern gives an empty filter.
TEST(WindowsFilterTest, BecomesQtNameFilters) {
    struct Case {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"图片文件(*.jpg)|*.jpg", "图片文件(*.jpg) (*.jpg *.JPG)"},
        {"所有图片文件(*.JPG;*.BMP)|*.JPG;*.BMP|所有文件(*.*)|*.*",
         "所有图片文件(*.JPG;*.BMP) (*.JPG *.jpg *.BMP *.bmp);;所有文件(*.*) (*.*)"},
        {"BMP|*.bmp|", "BMP (*.bmp *.BMP)"},
        {"|*.png", "*.png *.PNG (*.png *.PNG)"},
        {"only a label", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFilterFromWindows(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt))
            << c.windows;
}

TEST(InputBoxTest, PromptTitleSelectionAndButtons) {
    InputBox box(nullptr, QStringLiteral("输入内容,可以是任意文字\r\n第二行"), QString(),
                 QStringLiteral("当前标题"));
    // The title passed was empty, so the box puts in its own.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("请输入："));
    // The prompt's \r\n line break comes out as a single \n.
    EXPECT_EQ(box.promptLabel()->text(), QStringLiteral("输入内容,可以是任意文字\n第二行"));
    EXPECT_EQ(box.field()->text(), QStringLiteral("当前标题"));
    // The starting text is wholly selected, so that the first key typed replaces it.
    EXPECT_EQ(box.field()->selectedText(), QStringLiteral("当前标题"));
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("确认输入(&O)"));
    EXPECT_EQ(box.cancelButton()->text(), QStringLiteral("取消(&C)"));
    InputBox titled(nullptr, QStringLiteral("p"), QStringLiteral("Tamberlo"), QString());
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("Tamberlo"));
}

TEST(InputBoxTest, ReturnsTheTextOrNothingWhenCancelled) {
    whenModalShown([](QWidget* w) {
        auto* box = qobject_cast<InputBox*>(w);
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box->field(), QStringLiteral("Caption B")); // replaces the selection
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialogs().inputText(nullptr, QStringLiteral("p"), QString(), QStringLiteral("旧")),
              std::optional<QString>(QStringLiteral("Caption B")));

    whenModalShown([](QWidget* w) {
        auto* box = qobject_cast<InputBox*>(w);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    });
    // Cancelling gives nullopt, not the starting text, although the field still holds it.
    EXPECT_EQ(dialogs().inputText(nullptr, QStringLiteral("p"), QString(), QStringLiteral("旧")),
              std::nullopt);

    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs().inputText(nullptr, QStringLiteral("p"), QString(), QStringLiteral("旧")),
              std::nullopt);
}

TEST(PlainMessageTest, OneOkButtonAndTheDefaultTitle) {
    struct Case {
        QString title;
        PlainIcon icon;
        QString expectedTitle;
        QMessageBox::Icon expectedIcon;
    } cases[] = {
        {QString(), PlainIcon::Error, QStringLiteral("信息："), QMessageBox::Critical},
        {QStringLiteral("Tamberlo"), PlainIcon::Information, QStringLiteral("Tamberlo"),
         QMessageBox::Information},
    };
    for (const auto& c : cases) {
        // Checks inside the callback cannot fail if it never runs; this flag proves that a message
        // box was shown.
        bool seen = false;
        whenModalShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), c.expectedTitle);
            EXPECT_EQ(box->icon(), c.expectedIcon);
            EXPECT_EQ(box->text(), QStringLiteral("请添加图片后再保存!\n第二行"));
            EXPECT_EQ(box->parentWidget(), nullptr);
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            const auto buttons = box->buttons();
            ASSERT_EQ(buttons.size(), 1);
            // The click ends the modal call, which lets plainMessage below return.
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        });
        dialogs().plainMessage(QStringLiteral("请添加图片后再保存!\r\n第二行"), c.title, c.icon);
        EXPECT_TRUE(seen);
    }
}

TEST(DialogsTest, TestsCanReplaceTheDialogs) {
    struct Answering : Dialogs {
        QStringList shown;
        void plainMessage(const QString& text, const QString&, PlainIcon) override {
            shown << text;
        }
        std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                         const QString&) override {
            return QStringLiteral("typed");
        }
        QString openFileName(QWidget*, const QString&) override { return {}; }
        QString saveFileName(QWidget*, const QString&) override { return {}; }
        int skinMessage(const SkinMessageOptions& o) override { return o.buttonSet; }
        void balloonTip(QPoint, const QString&, int) override {}
    } answering;
    Dialogs* real = &dialogs();
    setDialogsForTesting(&answering);
    EXPECT_EQ(&dialogs(), &answering);
    dialogs().plainMessage(QStringLiteral("x"), {}, PlainIcon::Error);
    EXPECT_EQ(answering.shown, QStringList{"x"});
    // The replacement is a local object, so the pointer to it has to be dropped before the test
    // ends; null brings back the same object that was there before.
    setDialogsForTesting(nullptr);
    EXPECT_EQ(&dialogs(), real);
}
