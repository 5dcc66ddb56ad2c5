// Saving on a real X display: the design area is read back from the screen.
#include "newsspoof/composerwindow.h"
#include "support/fakedialogs.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tamberlo;
using namespace tamberlo::newsspoof;
using tamberlo::test::FakeDialogs;

namespace {

class ComposerOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        window.setClockForTesting([] { return QTime(9, 5); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        picturePath = dir.filePath(QStringLiteral("现场.jpg"));
        ASSERT_TRUE(picture.save(picturePath, "JPG", 100));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picturePath)});
        QWidget* cover = window.findChild<QWidget*>(QStringLiteral("coverLabel"));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cover, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cover, &drop);
        ASSERT_FALSE(window.pictureData().isEmpty());

        answers.inputAnswers = {QStringLiteral("快讯：Skorrin 上线"),
                                QStringLiteral("本台记者现场报道")};
        for (const char* caption : {"captionA", "captionB"})
            QTest::mouseClick(window.findChild<QWidget*>(QString::fromLatin1(caption)),
                              Qt::LeftButton);
        QTest::qWait(200); // let the screen show the new texts
    }

    // Saves under `chosen` and reads back the file `saved`.
    QByteArray save(const QString& chosen, const QString& saved) {
        answers.saveAnswers = {dir.filePath(chosen)};
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("saveButton")), Qt::LeftButton);
        QFile file(dir.filePath(saved));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // The pixel at x,y of the design area in a 616x440 BMP file.
    static QColor bmpPixel(const QByteArray& bmp, int x, int y) {
        const qsizetype at = 54 + qsizetype(439 - y) * 1848 + qsizetype(x) * 3;
        return QColor(quint8(bmp[at + 2]), quint8(bmp[at + 1]), quint8(bmp[at]));
    }
    static bool near(const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
               qAbs(a.blue() - b.blue()) < 12;
    }

    QTemporaryDir dir;
    QString picturePath;
    FakeDialogs answers;
    ComposerWindow window;
};

TEST_F(ComposerOnScreen, SavedFileIsTheScreenImageOfTheDesignArea) {
    const QByteArray bmp = save(QStringLiteral("新闻"), QStringLiteral("新闻.jpg"));
    ASSERT_EQ(bmp.size(), 813174);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_TRUE(answers.plain.empty());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
              QStringLiteral("正在保存图片, 请稍后..."));

    // Byte for byte what the screen shows inside the design area.
    const QImage shown = window.captureDesignArea();
    QImage fromFile;
    ASSERT_TRUE(fromFile.loadFromData(bmp, "BMP"));
    EXPECT_EQ(fromFile.convertToFormat(QImage::Format_RGB32), shown);
    // The user's picture in its box, and the box's border.
    EXPECT_TRUE(near(bmpPixel(bmp, 150, 160), QColor(0, 200, 0)));
    EXPECT_EQ(bmpPixel(bmp, 7, 160), QColor(Qt::black));

    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick identify not installed";
    QProcess p;
    p.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h"),
                       dir.filePath(QStringLiteral("新闻.jpg"))});
    ASSERT_TRUE(p.waitForFinished(20000));
    // BMP3: the Windows bitmap with the 40-byte info header.
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("BMP3 616 440"));
}

// Another window lies over the design area: the composer comes to the top
// before the capture, so the saved picture shows the design area.
TEST_F(ComposerOnScreen, WindowAboveTheDesignAreaIsNotCaptured) {
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(250, 0, 250));
    cover.setPalette(palette);
    cover.setGeometry(window.geometry());
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(300);
    // Before: the screen shows the covering window there.
    ASSERT_TRUE(near(window.captureDesignArea().pixel(150, 160), QColor(250, 0, 250)));

    const QByteArray bmp = save(QStringLiteral("raised.jpg"), QStringLiteral("raised.jpg"));
    ASSERT_EQ(bmp.size(), 813174);
    EXPECT_TRUE(near(bmpPixel(bmp, 150, 160), QColor(0, 200, 0)));
    EXPECT_FALSE(near(bmpPixel(bmp, 500, 100), QColor(250, 0, 250)));
}

} // namespace
