/*
 * Drives the composer window with synthetic clicks, drops and menu choices, then checks its
 * widgets, the recorded messages, the saved files and the clipboard. Most tests queue dialog
 * answers before the press that uses them; an answer is used up once, and an empty queue acts as a
 * cancel. A second fixture lets the real save dialog open and types into it from a timer, to check
 * which file name results. A third checks the command line's launch token without a window.
 * Messages are recorded in the order they appear, so counts and indexes depend on the order of the
 * steps.
 */
#include "common/deployment.h"
#include "composerfixture.h"
#include "newsspoof/composerwindow.h"
#include "newsspoof/core/texts.h"
#include "newsspoof/picturebox.h"
#include "newsspoof/startup.h"
#include "skin/savefiledialog.h"
#include "support/fakedialogs.h"
#include "testphoto.h"
#include "updater/printqt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST_F(Composer, WindowIsFixedCentredWithCloseBoxOnly) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vellatrix"));
    // No window manager on this platform: the outer size is the client size.
    EXPECT_EQ(window.frameGeometry().size(), QSize(652, 557));
    // Equal limits are what makes the size fixed, since the user then has no room to resize.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const QRect screen = window.screen()->availableGeometry();
    // The distance adds both axes, so 2 allows one pixel of integer rounding in each direction.
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    // The mode menu exists from the start but belongs to no menu bar and is hidden; it appears as
    // a popup on a right click in the picture box.
    EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
    auto* menu = child<QMenu>("pictureModeMenu");
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("居中"), QStringLiteral("拉伸"),
                                  QStringLiteral("左上")}));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Composer, ControlsSitAtTheirPlacesWithTheirTexts) {
    struct Row {
        const char* name;
        const char* parent;
        QRect geometry;
        const char* text;
    };
    // Geometry is relative to the named parent. The copy button's y of 464 inside a group at y 8
    // gives 472 in the window, the same row as the save button, which is a child of the window
    // itself. Likewise captionB at (6, 5) in a strip at (122, 395) lands at (128, 400) in the
    // template. Reparenting a widget therefore means recomputing its rectangle. A null text marks
    // a widget whose text is not compared in the loop.
    const Row rows[] = {
        {"saveButton", "composerWindow", {128, 472, 104, 24}, "保存图片"},
        {"designGroup", "composerWindow", {8, 8, 632, 496}, "设计区"},
        {"copyButton", "designGroup", {8, 464, 104, 24}, "复制图片"},
        {"screenshotButton", "designGroup", {232, 464, 104, 24}, "截屏"},
        {"exitButton", "designGroup", {344, 464, 104, 24}, "退出"},
        {"statusLabel", "designGroup", {464, 464, 160, 24}, "欢迎使用Vellatrix"},
        {"templateBox", "designGroup", {8, 16, 616, 440}, nullptr},
        {"pictureBox", "templateBox", {7, 60, 281, 209}, nullptr},
        {"coverLabel", "pictureBox", {1, 3, 279, 205}, nullptr},
        {"captionA", "templateBox", {128, 352, 488, 40}, "单击此处添加文字"},
        {"captionAStrip", "templateBox", {128, 350, 344, 45}, nullptr},
        {"captionBStrip", "templateBox", {122, 395, 494, 45}, nullptr},
        {"captionB", "captionBStrip", {6, 5, 488, 40}, "单击此处添加文字"},
        {"timeLabel", "templateBox", {8, 400, 112, 32}, "显示时间"},
        {"clockBlock", "templateBox", {24, 397, 96, 32}, nullptr},
    };
    for (const Row& row : rows) {
        QWidget* w = child(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent)) << row.name;
        EXPECT_EQ(w->geometry(), row.geometry) << row.name;
        if (!row.text)
            continue;
        // Stays empty if the widget is none of the three types, so a row with a text then fails
        // instead of passing unnoticed.
        QString text;
        if (auto* b = qobject_cast<QPushButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        EXPECT_EQ(text, QString::fromUtf8(row.text)) << row.name;
    }
    EXPECT_EQ(label("coverLabel")->text(),
              QStringLiteral("  \r\n   \r\n  请单击此处添加图片\r\n\r\n   或把图片拖到这里\r\n\r\n"
                             "  即可添加图片、生成！"));
}

TEST_F(Composer, LabelsHaveTheirColoursAlignmentAndFonts) {
    struct Row {
        const char* name;
        QColor colour;
        Qt::Alignment alignment;
        bool wrap;
        int pixels; // 0: the default font
        bool bold;
        bool italic;
    };
    const Row rows[] = {
        {"captionA", QColor(255, 255, 0), Qt::AlignLeft | Qt::AlignVCenter, false, 29, true, false},
        {"captionB", Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false, 29, true, false},
        {"timeLabel", Qt::white, Qt::AlignCenter, false, 20, true, false},
        {"coverLabel", Qt::red, Qt::AlignLeft | Qt::AlignTop, true, 24, false, true},
        {"statusLabel", Qt::red, Qt::AlignLeft | Qt::AlignVCenter, false, 0, false, false},
    };
    for (const Row& row : rows) {
        QLabel* l = label(row.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), row.colour) << row.name;
        EXPECT_EQ(l->alignment(), row.alignment) << row.name;
        EXPECT_EQ(l->wordWrap(), row.wrap) << row.name;
        // Without a background of their own the labels let the strip, block or template beneath
        // show through.
        EXPECT_FALSE(l->autoFillBackground()) << row.name;
        // A font set in points reports a pixel size of -1, so this also tells that the size was
        // given in pixels. For 0 the whole font must equal the application's default for that
        // widget.
        if (row.pixels)
            EXPECT_EQ(l->font().pixelSize(), row.pixels) << row.name;
        else
            EXPECT_EQ(l->font(), QApplication::font(l)) << row.name;
        EXPECT_EQ(l->font().bold(), row.bold) << row.name;
        EXPECT_EQ(l->font().italic(), row.italic) << row.name;
    }
}

TEST_F(Composer, PicturesAndTheirStacking) {
    struct Picture {
        const char* name;
        QSize size;
        bool stretched;
    };
    // The sizes are those of the pixmaps, not of the labels. The 4x45 strip, for example, is
    // stretched over a label 344 wide, and the 11x11 block over 96x32, while the template is drawn
    // at its natural 616x440.
    for (const Picture& p :
         {Picture{"templateBox", {616, 440}, false}, Picture{"captionAStrip", {4, 45}, true},
          Picture{"captionBStrip", {61, 12}, true}, Picture{"clockBlock", {11, 11}, true}}) {
        QLabel* l = label(p.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->pixmap().size(), p.size) << p.name;
        EXPECT_EQ(l->hasScaledContents(), p.stretched) << p.name;
    }
    // Captions and the clock lie over their strips and block; all over the template.
    QWidget* area = child("templateBox");
    // childAt returns the topmost visible descendant at a point, so these lines fail if the
    // stacking order changes. The point (200, 370) lies in both captionA and its strip, and the
    // caption has to win, or clicks would not reach it.
    EXPECT_EQ(area->childAt(200, 370), child("captionA"));
    EXPECT_EQ(area->childAt(200, 420), child("captionB"));
    EXPECT_EQ(area->childAt(60, 415), child("timeLabel"));
    EXPECT_EQ(area->childAt(100, 150), child("coverLabel"));
    // Null means that no child covers the point, so the template itself is hit there.
    EXPECT_EQ(area->childAt(500, 200), nullptr);
    // The point also lies inside the design group's rectangle, so the save button has to be
    // stacked above the group to receive clicks.
    EXPECT_EQ(window.childAt(150, 480), child("saveButton"));

    auto* box = child<PictureBox>("pictureBox");
    EXPECT_TRUE(box->pictureData().isEmpty());
    EXPECT_EQ(box->displayMode(), DisplayMode::Stretch);
}

TEST_F(Composer, StartsWithoutPicture) {
    EXPECT_TRUE(window.pictureData().isEmpty());
    EXPECT_TRUE(child("coverLabel")->isVisible());
    EXPECT_EQ(label("timeLabel")->text(), QStringLiteral("显示时间"));
    EXPECT_EQ(label("statusLabel")->text(), kWelcome);
}

TEST_F(Composer, CancelBeforeAnyPickLeavesNoPictureButRefreshesTheTime) {
    // No answer is queued, so the open dialog is cancelled.
    press("coverLabel");
    ASSERT_EQ(answers.openFilters, QStringList{QStringLiteral("图片文件(*.*)|*.bmp;*.jpg;*.gif")});
    EXPECT_TRUE(window.pictureData().isEmpty());
    EXPECT_TRUE(child("coverLabel")->isVisible());
    EXPECT_TRUE(answers.plain.empty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vellatrix"));
    QLabel* time = label("timeLabel");
    // Hours and minutes are not padded with zeros: 9:05 shows as "9:5".
    EXPECT_EQ(time->text(), QStringLiteral("9:5"));
    // A point size replaces the initial size of 20 pixels, so the font tells whether the label has
    // been refreshed.
    EXPECT_EQ(time->font().pointSize(), 26);
    EXPECT_TRUE(time->font().bold());
}

TEST_F(Composer, PickedPictureIsShownAndACancelLaterReloadsIt) {
    const QString path = writeFile(QStringLiteral("照片 1.bmp"), pictureBytes(Qt::red));
    answers.openAnswers = {path};
    press("coverLabel");
    // The picture data is the file's raw content, not a re-encoded image.
    EXPECT_EQ(window.pictureData(), pictureBytes(Qt::red));
    EXPECT_FALSE(child("coverLabel")->isVisible());
    const QString title = QStringLiteral("Vellatrix  文件名：(") + path + QStringLiteral(")");
    EXPECT_EQ(window.windowTitle(), title);
    // A successful pick brings up the hint about the right-click menu; a cancel before the first
    // pick, tested above, shows none.
    ASSERT_EQ(answers.plain.size(), 1u);
    EXPECT_EQ(answers.plain[0].text, QStringLiteral("在图片上按右键可设置图片模式!"));
    EXPECT_EQ(answers.plain[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(answers.plain[0].icon, PlainIcon::Information);

    // The file changes; pressing the picture and cancelling reads it again.
    writeFile(QStringLiteral("照片 1.bmp"), pictureBytes(Qt::blue));
    // A marker title: finding the file title again afterwards proves that the reload set it anew.
    window.setWindowTitle(QStringLiteral("changed"));
    now = QTime(23, 59);
    // The answer queued above is used up, so this press is a cancel. The window falls back on the
    // remembered path and goes through the whole load again, including the hint and the time. The
    // cover is hidden by now, so the press goes to the box.
    press("pictureBox");
    EXPECT_EQ(answers.openFilters.size(), 2);
    EXPECT_EQ(window.pictureData(), pictureBytes(Qt::blue));
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(answers.plain.size(), 2u);
    EXPECT_EQ(label("timeLabel")->text(), QStringLiteral("23:59"));
    EXPECT_FALSE(child("coverLabel")->isVisible());
}

TEST_F(Composer, UnreadableOrNonPictureFilesFromTheDialog) {
    // Not a picture: the data counts, nothing is drawn.
    answers.openAnswers = {writeFile(QStringLiteral("notes.jpg"), "plain text")};
    press("coverLabel");
    EXPECT_EQ(window.pictureData(), QByteArray("plain text"));
    // Data and drawable picture are separate: pictureData() can be filled while picture() is null,
    // so a test for data does not prove that something is drawn.
    EXPECT_TRUE(child<PictureBox>("pictureBox")->picture().isNull());

    // Unreadable: no data, the cover stays hidden, the title names the path.
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    answers.openAnswers = {missing};
    press("pictureBox");
    EXPECT_TRUE(window.pictureData().isEmpty());
    EXPECT_FALSE(child("coverLabel")->isVisible());
    EXPECT_TRUE(window.windowTitle().endsWith(missing + QStringLiteral(")")));
}

// The cases pin the rule: the name has to end in lower-case bmp, jpg or gif, and no dot is needed,
// as the file called "gif" shows. Two files at once are refused even if each would pass alone. The
// refusal comes at the drop, since drop() asserts that the drag itself is accepted in every case.
TEST_F(Composer, DropsFollowTheExtensionRule) {
    struct Case {
        QStringList names;
        bool accepted;
    };
    const Case cases[] = {
        {{"a.bmp"}, true},  {{"b.jpg"}, true},   {{"c.gif"}, true},  {{"gif"}, true},
        {{"d.JPG"}, false}, {{"e.jpeg"}, false}, {{"f.png"}, false}, {{"a.bmp", "b.jpg"}, false},
    };
    int colour = 0;
    for (const char* target : {"coverLabel", "pictureBox"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(target) + " " + c.names.join(' ').toStdString());
            QStringList paths;
            // Each of the 16 runs gets its own colour, with hues 0, 20 and so on up to 300, so
            // data left over from an earlier case cannot be mistaken for the new picture.
            const QByteArray bytes = pictureBytes(QColor::fromHsv((colour++ * 20) % 360, 255, 255));
            for (const QString& name : c.names)
                paths << writeFile(name, bytes);
            const bool onCover = QByteArray(target) == "coverLabel";
            // The cover is shown for drops on it and hidden for drops on the box.
            child("coverLabel")->setVisible(onCover);
            const QByteArray before = window.pictureData();
            window.setWindowTitle(QStringLiteral("Vellatrix"));
            // Cleared for each case, because the counts below apply to one drop.
            answers.plain.clear();

            drop(target, paths);

            if (c.accepted) {
                EXPECT_TRUE(answers.plain.empty());
                EXPECT_EQ(window.pictureData(), bytes);
                // A drop shows the path with native separators, while the dialog tests expect the
                // chosen path as it was given.
                EXPECT_EQ(window.windowTitle(), QStringLiteral("Vellatrix  文件名：(") +
                                                    QDir::toNativeSeparators(paths[0]) +
                                                    QStringLiteral(")"));
                EXPECT_FALSE(child("coverLabel")->isVisible());
            } else {
                // Asserted, not just expected, because the next lines index the first message.
                ASSERT_EQ(answers.plain.size(), 1u);
                EXPECT_EQ(answers.plain[0].text,
                          QStringLiteral("目前只支持bmp、jpg、gif格式的图片!"));
                // The same refusal has a different title depending on the target: "Tamberlo" on
                // the cover, an empty one on the box.
                EXPECT_EQ(answers.plain[0].title, onCover ? QStringLiteral("Tamberlo") : QString());
                EXPECT_EQ(answers.plain[0].icon, PlainIcon::Information);
                EXPECT_EQ(window.pictureData(), before);
                EXPECT_EQ(window.windowTitle(), QStringLiteral("Vellatrix"));
                EXPECT_EQ(child("coverLabel")->isVisible(), onCover);
            }
        }
    }
    // Drops never touch the time label or the dialog.
    EXPECT_EQ(label("timeLabel")->text(), QStringLiteral("显示时间"));
    // Still 20 pixels, not 26 points: unlike a press on the cover or the box, a drop does not
    // refresh the time.
    EXPECT_EQ(label("timeLabel")->font().pixelSize(), 20);
    EXPECT_TRUE(answers.openFilters.isEmpty());
}

// The two events are sent by hand instead of through drop(), so that the file can vanish between
// the drag and the drop. The name passes the extension rule, so there is no refusal: the title
// names the file, the data ends up empty and the cover goes.
TEST_F(Composer, DroppedUnreadableFileLeavesTheBoxBare) {
    const QString path = writeFile(QStringLiteral("locked.gif"), pictureBytes(Qt::red));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(child("coverLabel"), &enter);
    QFile::remove(path);
    QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(child("coverLabel"), &dropEvent);
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Vellatrix  文件名：(") +
                                        QDir::toNativeSeparators(path) + QStringLiteral(")"));
    EXPECT_TRUE(window.pictureData().isEmpty());
    EXPECT_FALSE(child("coverLabel")->isVisible());
    EXPECT_TRUE(answers.plain.empty());
}

TEST_F(Composer, ModeMenuPopsUpBesideThePointerAndTheModeOutlivesANewPicture) {
    drop("coverLabel", {writeFile(QStringLiteral("a.bmp"), pictureBytes(Qt::red))});
    auto* box = child<PictureBox>("pictureBox");
    auto* menu = child<QMenu>("pictureModeMenu");
    const QPoint at(40, 50);
    QTest::mouseClick(box, Qt::RightButton, {}, at);
    ASSERT_TRUE(menu->isVisible());
    // The menu opens 3 pixels right of and below the pointer: a click at (40, 50) puts its corner
    // at (43, 53) in the box's coordinates.
    EXPECT_EQ(menu->pos(), box->mapToGlobal(at) + QPoint(3, 3));
    // The right button opens the menu and must not also start the file dialog, as the left one
    // does.
    EXPECT_TRUE(answers.openFilters.isEmpty());

    // The index is the action's place in the menu: "居中", "拉伸", "左上". Starting from the default
    // Stretch, each step changes the mode, and the last leaves Centre, so the picture dropped next
    // shows whether a mode other than the default survives.
    const std::pair<int, DisplayMode> choices[] = {{0, DisplayMode::Centre},
                                                   {2, DisplayMode::TopLeft},
                                                   {1, DisplayMode::Stretch},
                                                   {0, DisplayMode::Centre}};
    for (const auto& [index, mode] : choices) {
        menu->actions().at(index)->trigger();
        EXPECT_EQ(window.displayMode(), mode);
    }
    menu->hide();
    // A wide picture in "居中": scaled into a band across the middle of the box.
    drop("pictureBox",
         {writeFile(QStringLiteral("b.gif"), pictureBytes(Qt::blue, QSize(558, 100), "PNG"))});
    EXPECT_EQ(window.displayMode(), DisplayMode::Centre);
    // The box is 281x209 with a one-pixel border, which leaves 279x207. A picture of 558x100 is
    // halved to fit the width and becomes 279x50, about rows 80 to 129. Row 104 is therefore blue
    // as far as the left edge, while rows 40 and 170 show the bare face. The bytes are PNG under a
    // .gif name, so the decoder goes by content.
    const QImage shown = box->grab().toImage();
    const QColor face = box->palette().color(QPalette::Button);
    EXPECT_EQ(QColor(shown.pixel(140, 104)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(3, 104)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(140, 40)), face);
    EXPECT_EQ(QColor(shown.pixel(140, 170)), face);
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::black)); // the border

    menu->actions().at(1)->trigger(); // "拉伸"
    const QImage stretched = box->grab().toImage();
    EXPECT_EQ(QColor(stretched.pixel(140, 40)), QColor(Qt::blue));
    EXPECT_EQ(QColor(stretched.pixel(140, 170)), QColor(Qt::blue));
}

TEST_F(Composer, CaptionsAreEditedThroughTheInputBox) {
    // One answer for each press, in order. nullopt is a cancel and leaves the caption alone; an
    // empty string is a confirmed empty text and clears it.
    answers.inputAnswers = {QStringLiteral("快讯：今日起全面放假"), std::nullopt,
                            QStringLiteral("记者 张三 报道"), QString(), std::nullopt};
    press("captionA");
    ASSERT_EQ(answers.inputs.size(), 1u);
    EXPECT_EQ(answers.inputs[0].prompt, QStringLiteral("输入内容,可以是任意文字"));
    EXPECT_EQ(answers.inputs[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(answers.inputs[0].current, kPlaceholder);
    EXPECT_EQ(label("captionA")->text(), QStringLiteral("快讯：今日起全面放假"));
    // Editing a caption refreshes the time label too.
    EXPECT_EQ(label("timeLabel")->text(), QStringLiteral("9:5"));

    press("captionA"); // cancelled
    // The input box is offered the caption's present text, not the placeholder it began with.
    EXPECT_EQ(answers.inputs[1].current, QStringLiteral("快讯：今日起全面放假"));
    EXPECT_EQ(label("captionA")->text(), QStringLiteral("快讯：今日起全面放假"));

    press("captionB");
    // The reference points into the record of inputs, so it is read before a later press adds
    // another entry.
    const auto& b = answers.inputs[2];
    EXPECT_TRUE(b.prompt.startsWith(QStringLiteral("输入内容,可以是任意文字\r\n")));
    EXPECT_TRUE(b.prompt.contains(QStringLiteral("Skorrin")));
    EXPECT_TRUE(b.title.isEmpty());
    EXPECT_EQ(label("captionB")->text(), QStringLiteral("记者 张三 报道"));

    // Typed text is shown as typed, also when it looks like markup.
    EXPECT_EQ(label("captionA")->textFormat(), Qt::PlainText);
    EXPECT_EQ(label("captionB")->textFormat(), Qt::PlainText);

    // An empty caption stays pressable.
    press("captionA");
    EXPECT_EQ(label("captionA")->text(), QString());
    press("captionA");
    ASSERT_EQ(answers.inputs.size(), 5u);
    EXPECT_EQ(answers.inputs[4].current, QString());
}

// Changing `now` between presses shows that the time is read anew at each press. Midnight gives
// "0:0", so neither part is padded or left out.
TEST_F(Composer, TimeLabelPressShowsTheTimeIn26PointBold) {
    const std::pair<QTime, const char*> times[] = {
        {QTime(9, 5), "9:5"}, {QTime(0, 0), "0:0"}, {QTime(23, 59), "23:59"}};
    for (const auto& [t, text] : times) {
        now = t;
        press("timeLabel");
        EXPECT_EQ(label("timeLabel")->text(), QString::fromLatin1(text));
    }
    const QFont font = label("timeLabel")->font();
    EXPECT_EQ(font.pointSize(), 26);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.family(), label("captionA")->font().family());
}

TEST_F(Composer, SaveAndCopyNeedAPicture) {
    click("saveButton");
    click("copyButton");
    ASSERT_EQ(answers.plain.size(), 2u);
    EXPECT_EQ(answers.plain[0].text, QStringLiteral("请添加图片后再保存!"));
    EXPECT_EQ(answers.plain[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(answers.plain[0].icon, PlainIcon::Error);
    EXPECT_EQ(answers.plain[1].text, QStringLiteral("请添加图片后再复制!"));
    EXPECT_EQ(answers.plain[1].title, QString());
    EXPECT_EQ(answers.plain[1].icon, PlainIcon::Error);
    // The picture is checked before the dialog: without one, no file name is asked for and the
    // status keeps its welcome text.
    EXPECT_TRUE(answers.saveFilters.isEmpty());
    EXPECT_EQ(label("statusLabel")->text(), kWelcome);
}

TEST_F(Composer, SaveWritesTheDesignAreaAsBmpUnderTheJpgName) {
    drop("coverLabel", {writeFile(QStringLiteral("a.bmp"), pictureBytes(QColor(0, 200, 0)))});

    // No answer is queued yet. A cancelled save is silent and leaves the status alone.
    click("saveButton"); // cancelled
    EXPECT_EQ(answers.saveFilters, QStringList{QStringLiteral("图片文件(*.jpg)|*.jpg")});
    EXPECT_TRUE(answers.plain.empty());
    EXPECT_EQ(label("statusLabel")->text(), kWelcome);

    // Gives the loop a file to overwrite; the size check below then shows that the old content is
    // gone.
    writeFile(QStringLiteral("old.jpg"), "old content");
    // The suffix is added unless the name already contains a lower-case ".jpg". "news2.JPG"
    // therefore becomes "news2.JPG.jpg", while "news3.jpg1" stays as it is, with the suffix not at
    // its end.
    const std::pair<const char*, const char*> names[] = {
        {"news", "news.jpg"},
        {"news2.JPG", "news2.JPG.jpg"},
        {"old.jpg", "old.jpg"},
        {"news3.jpg1", "news3.jpg1"},
    };
    for (const auto& [chosen, saved] : names) {
        answers.saveAnswers = {dir.filePath(QString::fromLatin1(chosen))};
        click("saveButton");
        QFile file(dir.filePath(QString::fromLatin1(saved)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved;
        const QByteArray bytes = file.readAll();
        // 54 bytes of headers plus 440 rows of 616 pixels at 3 bytes. A row takes 1848 bytes,
        // already a multiple of 4, so there is no padding: 54 + 440 * 1848 = 813174.
        EXPECT_EQ(bytes.size(), 813174) << saved;
        EXPECT_TRUE(bytes.startsWith("BM")) << saved;
        // A point inside the picture box, rows stored bottom first: green.
        const int x = 100, y = 150;
        // Row 150 from the top is row 289 from the bottom, so the pixel starts at 54 + 289 * 1848
        // + 300 = 534426.
        const qsizetype at = 54 + qsizetype(439 - y) * 1848 + x * 3;
        // The bytes are in the order blue, green, red, with 0xc8 being 200. The explicit length is
        // needed because the data begins with a zero byte.
        EXPECT_EQ(bytes.mid(at, 3), QByteArray("\x00\xc8\x00", 3)) << saved;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("news2.JPG"))));
    EXPECT_TRUE(answers.plain.empty());
    EXPECT_EQ(label("statusLabel")->text(), QStringLiteral("正在保存图片, 请稍后..."));
}

TEST_F(Composer, FailedSaveSaysSoAndKeepsTheStatus) {
    drop("coverLabel", {writeFile(QStringLiteral("a.bmp"), pictureBytes(Qt::red))});
    // The parent folder does not exist, so the file cannot be opened for writing on any system.
    answers.saveAnswers = {dir.filePath(QStringLiteral("no such folder/news"))};
    click("saveButton");
    ASSERT_EQ(answers.plain.size(), 1u);
    EXPECT_EQ(answers.plain[0].text, QStringLiteral("保存失败! 请检查权限!"));
    EXPECT_EQ(answers.plain[0].title, QStringLiteral("Tamberlo"));
    EXPECT_EQ(answers.plain[0].icon, PlainIcon::Error);
    EXPECT_EQ(label("statusLabel")->text(), kWelcome);
}

TEST_F(Composer, CopyPutsTheDesignAreaOnTheClipboard) {
    // Puts text on the clipboard first, so that an image found there later must come from the copy
    // button.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    drop("coverLabel", {writeFile(QStringLiteral("a.bmp"), pictureBytes(QColor(0, 0, 200)))});
    click("copyButton");
    EXPECT_TRUE(answers.plain.empty());
    EXPECT_EQ(label("statusLabel")->text(), QStringLiteral("正在复制图片,请稍后......"));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(616, 440));
    EXPECT_EQ(QColor(copied.pixel(100, 150)), QColor(0, 0, 200));
}

TEST_F(Composer, ScreenshotButtonOnlyAnnounces) {
    // The first click comes without a picture and the second with one; the answer is the same.
    // Accepted drops show no message, so two messages in all are the two clicks.
    for (int i = 0; i < 2; ++i) {
        click("screenshotButton");
        drop("coverLabel", {writeFile(QStringLiteral("a.bmp"), pictureBytes(Qt::red))});
    }
    ASSERT_EQ(answers.plain.size(), 2u);
    for (const auto& m : answers.plain) {
        EXPECT_EQ(m.text, QStringLiteral("本功能未开放!"));
        EXPECT_EQ(m.title, QStringLiteral("提示"));
        EXPECT_EQ(m.icon, PlainIcon::Information);
    }
    EXPECT_EQ(label("statusLabel")->text(), kWelcome);
}

TEST_F(Composer, ExitButtonAndCloseBoxEndTheProgram) {
    QSignalSpy closed(&window, &ComposerWindow::closed);
    click("exitButton");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // Shown again so that the close box can be tested on the same window; both ways out emit the
    // signal once and ask nothing.
    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_TRUE(answers.plain.empty());
}

// A phone photo of 48 megapixels, too large for the readers' default limit
// when decoded whole, shows in every mode; save and copy capture it.
TEST_F(Composer, A48MegapixelPhotoShowsInEveryModeAndIsCaptured) {
    const QString photo = test::quarterPhoto(QSize(8000, 6000), "JPG");
    ASSERT_FALSE(photo.isEmpty());
    drop("coverLabel", {photo});
    // This proves no more than that the drop was read, since data is kept even when it cannot be
    // decoded. The pixels checked below prove that the photo is drawn.
    ASSERT_FALSE(window.pictureData().isEmpty());
    auto* box = child<PictureBox>("pictureBox");
    auto* menu = child<QMenu>("pictureModeMenu");

    struct Case {
        int menuItem;                                  // "居中", "拉伸", "左上"
        std::vector<std::pair<QPoint, QColor>> points; // in the box, border included
    };
    // Fitting 8000x6000 into the 279x207 inside the border is limited by the height: 8000 * 207 /
    // 6000 = 276. At natural size the box shows 279x207 pixels out of a quarter of 4000x3000, so
    // both points have the first quarter's colour. Colours are compared with a tolerance, because
    // JPG is lossy and scaling blends neighbouring pixels.
    const Case cases[] = {
        // Scaled to 276x207 and centred: all four quarters and the disc.
        {0,
         {{{40, 40}, test::kPhotoTopLeft},
          {{240, 40}, test::kPhotoTopRight},
          {{40, 170}, test::kPhotoBottomLeft},
          {{240, 170}, test::kPhotoBottomRight},
          {{140, 104}, test::kPhotoDisc}}},
        {1,
         {{{40, 40}, test::kPhotoTopLeft},
          {{240, 40}, test::kPhotoTopRight},
          {{40, 170}, test::kPhotoBottomLeft},
          {{240, 170}, test::kPhotoBottomRight},
          {{140, 104}, test::kPhotoDisc}}},
        // The top-left corner at natural size: red to the far corner.
        {2, {{{5, 5}, test::kPhotoTopLeft}, {{275, 203}, test::kPhotoTopLeft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuItem);
        menu->actions().at(c.menuItem)->trigger();
        const QImage shown = box->grab().toImage();
        for (const auto& [at, colour] : c.points)
            EXPECT_TRUE(nearColour(QColor(shown.pixel(at)), colour))
                << at.x() << "," << at.y() << " " << QColor(shown.pixel(at)).name().toStdString();
    }

    // "拉伸" again; the copy captures the design area with the photo in it.
    menu->actions().at(1)->trigger();
    click("copyButton");
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(616, 440));
    // The points are given in the box's coordinates, but the copy covers the whole template. The
    // box sits at (7, 60), so (40, 40) becomes (47, 100) in the copied image.
    const QPoint boxAt = box->mapTo(child("templateBox"), QPoint(0, 0));
    EXPECT_TRUE(nearColour(QColor(copied.pixel(boxAt + QPoint(40, 40))), test::kPhotoTopLeft));
    EXPECT_TRUE(
        nearColour(QColor(copied.pixel(boxAt + QPoint(240, 170))), test::kPhotoBottomRight));
}

// The save dialog is the real one here; everything else is answered.
class RealSaveDialog : public FakeDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& filter) override {
        // Keeps the record of filters and hands the filter on in Qt's form, since the window
        // supplies it in the Windows form with bars.
        saveFilters << filter;
        return askSaveFileName(parent, qtFilterFromWindows(filter));
    }
};

class ComposerSaveDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The current folder belongs to the whole process, so it is remembered before the change.
        // TearDown puts it back before the temporary folder is deleted with the fixture's members.
        savedCurrent = QDir::currentPath();
        // Where the dialog would put a name it took apart.
        QDir::setCurrent(dir.path());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // This picture lies in the folder that entries() lists, so "a.bmp" is what the tests find
        // there before anything is saved.
        const QString picture = dir.filePath(QStringLiteral("a.bmp"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0, 200, 0));
        ASSERT_TRUE(image.save(picture, "BMP"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picture)});
        QWidget* cover = window.findChild<QWidget*>(QStringLiteral("coverLabel"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cover, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cover, &drop);
        ASSERT_FALSE(window.pictureData().isEmpty());
    }
    void TearDown() override { QDir::setCurrent(savedCurrent); }

    // Types `name` into the save dialog and presses Enter; a dialog still
    // open after that is cancelled. Returns whether it was still open.
    bool saveTyping(const QString& name) {
        bool typed = false, stillOpen = false;
        QTimer driver;
        driver.setInterval(20);
        // The click on the save button does not return while the modal dialog is open, so the
        // typing has to come from a timer that fires in the dialog's own event loop. The first
        // tick that finds the name field types and presses Enter. If a later tick still finds a
        // dialog, the name was not accepted, and rejecting it lets the click return.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (typed) {
                stillOpen = true;
                dialog->reject();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return;
            typed = true;
            edit->setFocus();
            // Selects any proposed name, so that the insertion replaces it.
            edit->selectAll();
            edit->insert(name); // keyClicks takes ASCII only
            QTest::keyClick(edit, Qt::Key_Return);
        });
        driver.start();
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("saveButton")), Qt::LeftButton);
        driver.stop();
        // Fails the test if no dialog came up, as a false result alone would look like an accepted
        // name.
        EXPECT_TRUE(typed);
        return stillOpen;
    }

    QStringList entries() const {
        // Hidden entries are included, so a stray file whose name starts with a dot is noticed as
        // well.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString status() const {
        return window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
    }

    QTemporaryDir dir;
    QString savedCurrent;
    RealSaveDialog answers;
    ComposerWindow window;
};

// A typed name with a double quote is either written as typed or refused
// with a message; it is never taken apart into another name.
TEST_F(ComposerSaveDialog, ANameWithADoubleQuoteIsRefusedAndNothingIsSaved) {
    // A quote in the middle, a pair around the whole name, a pair that would split it into two
    // names, and a quote among Chinese characters. The dialog gets the full path, so the quotes
    // come after the folder part.
    for (const char* typed : {"a\"b", "\"news\"", "x\" \"y.jpg", "新\"闻.jpg"}) {
        SCOPED_TRACE(typed);
        answers.plain.clear();
        const QString name = QString::fromUtf8(typed);
        const bool stillOpen = saveTyping(dir.filePath(name));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("a.bmp")});
        EXPECT_EQ(status(), QStringLiteral("欢迎使用Vellatrix"));
        ASSERT_EQ(answers.plain.size(), 1u);
        EXPECT_EQ(answers.plain[0].text, kQuoteInSaveName);
        EXPECT_EQ(answers.plain[0].icon, PlainIcon::Error);
        // The dialog stays up for another name.
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(ComposerSaveDialog, ATypedNameIsTheNameWritten) {
    // Blanks, an apostrophe and a semicolon are ordinary characters in a name; the suffix is added
    // where it is not there yet.
    const std::pair<const char*, const char*> names[] = {
        {"晚间 新闻", "晚间 新闻.jpg"}, {"it's.jpg", "it's.jpg"}, {"a;b", "a;b.jpg"}};
    for (const auto& [typed, written] : names) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(saveTyping(dir.filePath(QString::fromUtf8(typed))));
        QFile file(dir.filePath(QString::fromUtf8(written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), 813174);
        EXPECT_EQ(status(), QStringLiteral("正在保存图片, 请稍后..."));
    }
    EXPECT_TRUE(answers.plain.empty());
    // The three saved files and the dropped a.bmp, with no extra file from a name taken apart.
    EXPECT_EQ(entries().size(), 4);
}

class StartupCheck : public ::testing::Test {
protected:
    void SetUp() override {
        Deployment d = builtInDeployment();
        // The token holds bytes outside ASCII, so the test also covers how an argument's bytes are
        // compared with it.
        d.launchToken = QByteArray("Tok-\xe6\x96\xb0");
        setDeploymentForTesting(d);
    }
    // The deployment is shared by the process, so the built-in one is put back for the tests that
    // follow.
    void TearDown() override { setDeploymentForTesting(builtInDeployment()); }
    FakeDialogs answers;
};

TEST_F(StartupCheck, NoArgumentWarnsWrongTokenEndsQuietlyTokenShowsTheWindow) {
    const char* none[] = {"b12.exe", nullptr};
    // A value tells the program to end with that exit code, and nullopt to go on and show the
    // window. A start without arguments ends with 0 as well, though it shows an error.
    EXPECT_EQ(checkStartup(1, none), std::optional<int>(0));
    ASSERT_EQ(answers.plain.size(), 1u);
    EXPECT_EQ(answers.plain[0].text, QStringLiteral("禁止手动运行该程序！"));
    EXPECT_EQ(answers.plain[0].title, QStringLiteral("Vellatrix"));
    EXPECT_EQ(answers.plain[0].icon, PlainIcon::Error);

    // Empty, wrong in case, with a blank added, and cut short: the token has to match exactly,
    // byte for byte.
    for (const char* wrong : {"", "tok-\xe6\x96\xb0", "Tok-\xe6\x96\xb0 ", "Tok-"}) {
        const char* argv[] = {"b12.exe", wrong, nullptr};
        EXPECT_EQ(checkStartup(2, argv), std::optional<int>(0)) << wrong;
    }
    // Still the one message from the start without arguments: a wrong token is turned away without
    // a word.
    EXPECT_EQ(answers.plain.size(), 1u);

    // Arguments after the token do not matter.
    const char* right[] = {"b12.exe", "Tok-\xe6\x96\xb0", "extra", nullptr};
    EXPECT_EQ(checkStartup(3, right), std::nullopt);
    EXPECT_EQ(answers.plain.size(), 1u);
}

} // namespace
