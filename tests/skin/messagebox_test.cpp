/*
 * Checks the skin message box in two ways. Layout, look and drawing are read from boxes built
 * directly, while answers, focus and placement go through the blocking ask(). For ask() a routine
 * is first registered with whenModalShown(); it runs while the box is open and must close it, or
 * ask() would not return. Buttons are indexed from the right throughout, so index 0 is the
 * rightmost, and each carries the code that ask() returns.
 */
#include "skin/painting.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skinlabel.h"
#include "skin/skinmessagebox.h"
#include "skin/skintitlebutton.h"
#include "skintestutil.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tamberlo;
using tamberlo::test::whenModalShown;

namespace {

// One button set with its expected buttons, listed from right to left in the order buttons()
// returns them.
struct ButtonSetCase {
    int set;
    QList<MessageButton> fromRight;
};

// A code belongs to the button's meaning and not to its place: retry is 3 both in the middle of
// set 2 and at the left of set 5. The ampersand marking the shortcut key stays part of the
// caption.
const ButtonSetCase ButtonSets[] = {
    {0, {{"确认", 0}}},
    {1, {{"取消", 1}, {"确认", 0}}},
    {2, {{"忽略", 4}, {"重试", 3}, {"放弃", 2}}},
    {3, {{"取消", 1}, {"否(&N)", 6}, {"是(&Y)", 5}}},
    {4, {{"否(&N)", 6}, {"是(&Y)", 5}}},
    {5, {{"取消", 1}, {"重试", 3}}},
};

// The common starting point; tests change single fields and leave the others at their defaults.
SkinMessageOptions quickBox(int set) {
    SkinMessageOptions o;
    o.text = QStringLiteral("您确定要退出工具箱吗？");
    o.title = QStringLiteral("Tamberlo");
    o.icon = 32;
    o.buttonSet = set;
    return o;
}

// The check is not fatal and the result may be null, so callers test it before use.
SkinMessageBox* asBox(QWidget* w) {
    auto* box = qobject_cast<SkinMessageBox*>(w);
    EXPECT_NE(box, nullptr) << "the modal widget is not a skin message box";
    return box;
}

} // namespace

TEST(SkinMessageBoxTest, ButtonSetsLayTheirButtonsOutFromTheRight) {
    for (const auto& c : ButtonSets) {
        SCOPED_TRACE(c.set);
        // The table is compared with messageButtons() first and then with the buttons of a real
        // box, so a wrong set and a wrong layout fail separately.
        EXPECT_EQ(messageButtons(c.set), c.fromRight);
        SkinMessageBox box(quickBox(c.set));
        const auto buttons = box.buttons();
        ASSERT_EQ(buttons.size(), c.fromRight.size());
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->caption(), c.fromRight[i].text);
            if (i > 0) {
                // Later buttons lie further left. QRect::right() is the last column inside the
                // rectangle, so strictly less means that the two do not overlap.
                EXPECT_LT(buttons[i]->geometry().right(), buttons[i - 1]->geometry().left());
            }
        }
        EXPECT_LE(buttons[0]->geometry().right(), box.width() - 1);
        EXPECT_GE(buttons.last()->geometry().left(), 0);
    }
    // An unknown set number falls back to set 0, the single confirm button.
    EXPECT_EQ(messageButtons(42), messageButtons(0));
}

TEST(SkinMessageBoxTest, EveryButtonAnswersWithItsCode) {
    for (const auto& c : ButtonSets) {
        for (int i = 0; i < c.fromRight.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("set %1 button %2").arg(c.set).arg(i).toStdString());
            // Registered before ask(), which blocks until the click made here closes the box.
            whenModalShown([i](QWidget* w) {
                if (auto* box = asBox(w))
                    QTest::mouseClick(box->buttons()[i], Qt::LeftButton);
            });
            EXPECT_EQ(SkinMessageBox::ask(quickBox(c.set)), c.fromRight[i].answer);
        }
    }
}

TEST(SkinMessageBoxTest, ClosingAnyOtherWayAnswersOne) {
    const std::pair<const char*, std::function<void(SkinMessageBox*)>> ways[] = {
        {"Escape on the focused button",
         [](SkinMessageBox* b) { QTest::keyClick(b->focusWidget(), Qt::Key_Escape); }},
        {"Escape on the box", [](SkinMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }},
        {"title-bar close button",
         [](SkinMessageBox* b) {
             QTest::mouseClick(b->titleButton(titleflag::Close), Qt::LeftButton);
         }},
        {"window manager close", [](SkinMessageBox* b) { b->close(); }},
    };
    for (const auto& [name, how] : ways) {
        for (int set : {0, 2, 4}) { // sets without an answer 1 button too
            SCOPED_TRACE(std::string(name) + " set " + std::to_string(set));
            whenModalShown([how](QWidget* w) {
                if (auto* box = asBox(w))
                    how(box);
            });
            // Set 0 answers 0, set 2 answers 2 to 4 and set 4 answers 5 or 6, so a 1 here cannot
            // come from one of their buttons.
            EXPECT_EQ(SkinMessageBox::ask(quickBox(set)), 1);
        }
    }
}

TEST(SkinMessageBoxTest, DefaultButtonIsFocusedAndEnterTakesIt) {
    // The default button counts from 1, starting at the right, so 2 in set 1 means index 1.
    // Numbers out of range go to the nearest button: 9 in the two-button set 4 gives index 1, and
    // 0 gives index 0.
    struct Case {
        int set, defaultButton, expectedIndex;
    } cases[] = {{1, 1, 0}, {1, 2, 1}, {3, 3, 2}, {3, 2, 1}, {4, 9, 1}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("set %1 default %2").arg(c.set).arg(c.defaultButton).toStdString());
        SkinMessageOptions o = quickBox(c.set);
        o.defaultButton = c.defaultButton;
        // Shows that the routine reached its checks; without it, a routine that returned early
        // could go unnoticed.
        bool checked = false;
        whenModalShown([&](QWidget* w) {
            auto* box = asBox(w);
            if (!box)
                return;
            EXPECT_EQ(box->focusWidget(), box->buttons()[c.expectedIndex]);
            checked = true;
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(SkinMessageBox::ask(o), messageButtons(c.set)[c.expectedIndex].answer);
        EXPECT_TRUE(checked);
    }
}

TEST(SkinMessageBoxTest, LaidOutRoutineGetsTheSizeAndCanAddACheckBox) {
    SkinMessageOptions o = quickBox(1);
    QSize reported;
    // Becomes null by itself when the check box is deleted along with its parent box, so no
    // dangling pointer is left after ask().
    QPointer<SkinCheckBox> added;
    bool ticked = false;
    // Called once the size is settled but before the box is shown. A child added at this point is
    // shown together with its parent and needs no show() of its own.
    o.onLaidOut = [&](QWidget* box, QSize size) {
        reported = size;
        EXPECT_EQ(size, box->size());
        EXPECT_FALSE(box->isVisible());
        added = new SkinCheckBox(QStringLiteral("下次不再询问"), box);
        added->setGeometry(8, size.height() - 35, 100, 24);
        // The tick is copied to a local while the box is open, because the check box itself may be
        // gone once ask() returns.
        QObject::connect(added, &SkinCheckBox::toggled, [&](bool on) { ticked = on; });
    };
    whenModalShown([&](QWidget* w) {
        auto* box = asBox(w);
        if (!box || !added)
            return;
        EXPECT_TRUE(added->isVisible());
        // On the buttons' line, clear of the leftmost button.
        const QRect leftmost = box->buttons().last()->geometry();
        EXPECT_LT(added->geometry().right(), leftmost.left());
        // A strip one pixel high at the buttons' top edge, across the whole box; the check box has
        // to cross it to stand on their line.
        EXPECT_TRUE(added->geometry().intersects(QRect(0, leftmost.top(), box->width(), 1)));
        // The tick comes first, since the click on the confirm button ends the box.
        QTest::mouseClick(added, Qt::LeftButton);
        QTest::mouseClick(box->buttons()[1], Qt::LeftButton); // 确认
    });
    EXPECT_EQ(SkinMessageBox::ask(o), 0);
    EXPECT_TRUE(reported.isValid());
    EXPECT_TRUE(ticked);
}

TEST(SkinMessageBoxTest, CustomButtonsReplaceTheSet) {
    SkinMessageOptions o = quickBox(1);
    // Custom buttons follow the same order as a set: the first one listed gets index 0. Their
    // codes are free to choose, so the second one here answers 0.
    o.buttons = {{QStringLiteral("现在就下载"), 1}, {QStringLiteral("不用了"), 0}};
    whenModalShown([](QWidget* w) {
        if (auto* box = asBox(w)) {
            EXPECT_EQ(box->buttons()[0]->caption(), QStringLiteral("现在就下载"));
            QTest::mouseClick(box->buttons()[1], Qt::LeftButton);
        }
    });
    EXPECT_EQ(SkinMessageBox::ask(o), 0);
}

TEST(SkinMessageBoxTest, LookIsItsOwnOrTheOwnersSkin) {
    SkinWindow owner;
    const QByteArray picture = test::solidPng(QSize(64, 48), QColor(10, 120, 60));
    owner.setSkin(picture, 0xFE102030);
    owner.setOpacity(240);

    SkinMessageOptions own = quickBox(0);
    // The owner has a picture, a colour and an opacity of its own, yet with its own look the box
    // takes none of them.
    own.owner = &owner;
    own.background = 0xFEECECEC;
    own.opacity = 200;
    SkinMessageBox ownBox(own);
    EXPECT_FALSE(ownBox.hasSkinPicture());
    EXPECT_EQ(ownBox.backgroundColour(), 0xFEECECECu);
    EXPECT_EQ(ownBox.opacity(), 200);
    EXPECT_EQ(ownBox.styleFlags(), 7);

    // The copy still carries background 0xFEECECEC and opacity 200. With ownLook off, the owner's
    // 0xFE102030 and 240 must win over both.
    SkinMessageOptions borrowed = own;
    borrowed.ownLook = false;
    SkinMessageBox borrowedBox(borrowed);
    EXPECT_EQ(borrowedBox.skinPictureBytes(), picture);
    EXPECT_EQ(borrowedBox.backgroundColour(), 0xFE102030u);
    EXPECT_EQ(borrowedBox.opacity(), 240);
    ASSERT_NE(borrowedBox.titleButton(titleflag::Close), nullptr);
}

TEST(SkinMessageBoxTest, CentresOnTheWorkAreaOrOnTheOwner) {
    SkinWindow owner;
    owner.setGeometry(40, 60, 400, 300);
    owner.show();
    for (bool onOwner : {false, true}) {
        SCOPED_TRACE(onOwner);
        SkinMessageOptions o = quickBox(0);
        o.owner = &owner;
        o.centreOnOwner = onOwner;
        QPoint centre;
        whenModalShown([&](QWidget* w) {
            // Read while the box is open, as ask() leaves nothing to measure afterwards.
            centre = w->frameGeometry().center();
            w->close();
        });
        SkinMessageBox::ask(o);
        const QPoint expected =
            onOwner ? owner.frameGeometry().center() : owner.screen()->availableGeometry().center();
        // Centres are whole pixels, so rounding may shift each axis by one; the summed distance
        // may therefore reach 2.
        EXPECT_LE((centre - expected).manhattanLength(), 2);
    }
}

TEST(SkinMessageBoxTest, DrawsTheIconOfItsKind) {
    for (int kind : {16, 32, 48, 64}) {
        SCOPED_TRACE(kind);
        SkinMessageOptions o = quickBox(0);
        o.icon = kind;
        SkinMessageBox box(o);
        ASSERT_TRUE(box.iconRect().isValid());
        // grab() paints the box without showing it, so no modal loop is needed.
        const QImage shot = box.grab().toImage();
        // Off the mark in the middle, inside the circle or triangle.
        const QColor mid = shot.pixelColor(box.iconRect().center() + QPoint(-7, 8));
        // Error red, warning amber, question and information blue.
        if (kind == 16) {
            // Colours are compared by margins and not exact values, which leaves room for shading
            // in the icon.
            EXPECT_GT(mid.red(), mid.blue() + 80);
        } else if (kind == 48) {
            EXPECT_GT(mid.red(), 200);
            EXPECT_LT(mid.blue(), 120);
        } else {
            EXPECT_GT(mid.blue(), mid.red() + 60);
        }
    }
    SkinMessageOptions none = quickBox(0);
    none.icon = 0;
    SkinMessageBox plain(none);
    // Kind 0 means no icon, reported as an invalid rectangle.
    EXPECT_FALSE(plain.iconRect().isValid());
}

TEST(SkinMessageBoxTest, GrowsWithItsTextAndKeepsItClearOfTheButtons) {
    const QString oneLine = QStringLiteral("文件删除失败！请检查该文件是否正在运行中！");
    const QString fourLines =
        QStringLiteral("无法连接服务器！可能有以下原因：\r\n①您未联网，请检查网络在"
                       "重试；\r\n②服务器繁忙，请稍候重试；\r\n③服务器故障，"
                       "请联系作者反馈情况；");
    SkinMessageOptions small = quickBox(0);
    small.text = oneLine;
    SkinMessageOptions tall = quickBox(0);
    tall.text = fourLines;
    small.icon = tall.icon = 0; // the icon would set a minimum height
    SkinMessageBox a(small), b(tall);
    // Taken from the box's own label, so that the heights below are measured in the font the text
    // is shown in.
    const QFont font = a.findChild<SkinLabel*>()->font();
    const int lineHeight = skinpaint::lineHeight(font);
    // Four lines against one make at least three extra line heights, and more if a long line
    // wraps. Two pixels are allowed for rounding.
    EXPECT_GE(b.height() - a.height(), 3 * lineHeight - 2);
    for (SkinMessageBox* box : {&a, &b}) {
        const QString text = box->text();
        // Measured at the width the box gave its text, so wrapped lines count towards the height
        // that has to fit.
        const QSize block = skinpaint::textBlockSize(text, font, box->textRect().width());
        EXPECT_LE(block.height(), box->textRect().height()) << text.toStdString();
        EXPECT_LE(box->textRect().bottom(), box->buttons()[0]->geometry().top());
        EXPECT_LE(box->textRect().right(), box->width());
    }
}
