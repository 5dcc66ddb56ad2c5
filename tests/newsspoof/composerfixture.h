// Skorrin's composer window on the screen, with its dialogs answered: what
// the window tests of every system share.
#pragma once

#include "common/deployment.h"
#include "newsspoof/composerwindow.h"
#include "support/fakedialogs.h"
#include "testphoto.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tamberlo;
using namespace tamberlo::newsspoof;
using tamberlo::test::FakeDialogs;
using tamberlo::test::nearColour;

namespace {

const QString kWelcome = QStringLiteral("欢迎使用Vellatrix");
const QString kPlaceholder = QStringLiteral("单击此处添加文字");

// The encoding comes from `format`, whatever file name the bytes are given later, so a test can
// put PNG data into a file called b.gif. Equal arguments give equal bytes, which lets tests
// compare picture data directly.
QByteArray pictureBytes(const QColor& colour, QSize size = QSize(40, 30),
                        const char* format = "BMP") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class Composer : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads `now` at each call, so a test sets the time before the press that shows
        // it.
        window.setClockForTesting([this] { return now; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A missing name fails the test but does not stop it: null comes back, and a caller that goes
    // on to dereference has to assert first.
    template <typename T = QWidget> T* child(const char* name) {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLabel* label(const char* name) { return child<QLabel>(name); }

    // An existing file of that name is replaced. The file closes on return, so the content is
    // written out before the path is used.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void press(const char* name, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(child(name), button, {}, QPoint(5, 5));
    }
    void click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }

    // What a file manager hands over when files are dropped on `name`.
    void drop(const char* name, const QStringList& paths) {
        // Both events are delivered before sendEvent returns, so the MIME data can live on the
        // stack. A failed assertion here ends this helper, not the calling test.
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        QMimeData mime;
        mime.setUrls(urls);
        QWidget* target = child(name);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << name;
        QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropEvent);
    }

    QTime now = QTime(9, 5);
    QTemporaryDir dir;
    // Declared ahead of the window, so it is built before the window and destroyed after it.
    FakeDialogs answers;
    ComposerWindow window;
};

} // namespace
