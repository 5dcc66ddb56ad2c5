/*
 * Builds a small window of three centred labels, a bold headline, a note and the program's own
 * path, and stays in the event loop until that ends.
 */
#include "demowindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int runDemoWindow(const DemoWindowTexts& texts) {
    QWidget window;
    window.setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(&window);

    auto* headline = new QLabel(texts.headline);
    QFont big = headline->font();
    big.setPointSize(big.pointSize() + texts.headlineGrowth);
    big.setBold(true);
    headline->setFont(big);
    headline->setAlignment(Qt::AlignCenter);
    // The layout already belongs to the window, so adding a label makes the window its parent, and
    // the label is deleted along with it.
    layout->addWidget(headline);

    auto* note = new QLabel(texts.note);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* where =
        new QLabel(QStringLiteral("运行位置：") + QCoreApplication::applicationFilePath());
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    window.resize(texts.size);
    window.show();
    return QApplication::exec();
}
