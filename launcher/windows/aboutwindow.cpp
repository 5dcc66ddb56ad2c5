/*
 * Builds the about window from child widgets at fixed pixel positions, all in the constructor, and
 * runs it modally. The version label and the forum line are filled from kOwnVersion and
 * forumAddress when the window is made, so each opening shows the values of that moment. Clicking
 * the forum line opens the address stored then.
 */
#include "aboutwindow.h"

#include "common/version.h"
#include "launcher/startup/homepagedata.h"
#include "platform/shell.h"
#include "skin/modalloops.h"
#include "skin/pictureformat.h"

#include <QLabel>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace tamberlo::launcher {

AboutWindow::AboutWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("关于我们"));
    setFixedSize(301, 200);
    // execAboutWindow keeps the window on the stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* logo = new QLabel(this);
    logo->setGeometry(3, 9, 62, 62);
    logo->setPixmap(
        QPixmap::fromImage(skinpaint::readPictureFile(QStringLiteral(":/launcher/logo.png"))));

    auto* name = new QLabel(QStringLiteral("Tamberlo"), this);
    name->setGeometry(75, 5, 220, 40);
    QFont big = name->font();
    big.setPixelSize(26);
    big.setBold(true);
    name->setFont(big);

    version_ = new QLabel(QStringLiteral("(v1.0)"), this);
    version_->setGeometry(185, 48, 110, 20);
    version_->setText(QStringLiteral("(%1)").arg(kOwnVersion));

    // The notice's right edge stays where the form has it; the label reaches
    // further left so that the whole line shows.
    copyright_ = new QLabel(QStringLiteral("© 2014 Tamberlo 工作室"), this);
    // The right edge lies at 75 + 216 = 291.
    copyright_->setGeometry(75, 68, 216, 20);
    copyright_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Four lines in 60 pixels: a smaller face, no frame and no margins, and
    // only part of a line for the empty one between the paragraphs.
    notice_ = new QTextEdit(this);
    notice_->setGeometry(0, 88, 296, 60);
    notice_->setReadOnly(true);
    notice_->setFrameShape(QFrame::NoFrame);
    notice_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = notice_->font();
    small.setPixelSize(11);
    notice_->setFont(small);
    notice_->document()->setDocumentMargin(1);
    notice_->setPlainText(QStringLiteral("    感谢众多网友给本工具箱反馈意见或者错误。\n\n"
                                         "    本软件的部分资源来自网络，如果您觉得侵犯了您的权益"
                                         "请和我们联系，我们将尽快撤消。"));
    // The two line breaks make three blocks: paragraph 0, the empty block 1 and paragraph 2. Only
    // block 1 gets half height, so a change to the text that moves the empty line must change the
    // number here too.
    QTextBlockFormat half;
    half.setLineHeight(50, QTextBlockFormat::ProportionalHeight);
    QTextCursor(notice_->document()->findBlockByNumber(1)).setBlockFormat(half);

    forumTarget_ = forumAddress();
    forum_ = new QLabel(this);
    forum_->setGeometry(3, 151, 289, 16);
    forum_->setTextFormat(Qt::RichText);
    // The "#" target only makes the text a link; the click handler ignores it and opens
    // forumTarget_. The address is escaped because the label reads rich text, where a bare "&" or
    // "<" would be taken as markup.
    forum_->setText(QStringLiteral("<a href=\"#\">%1</a>")
                        .arg((QStringLiteral("官方论坛：") + forumTarget_).toHtmlEscaped()));
    forum_->setCursor(Qt::PointingHandCursor);
    connect(forum_, &QLabel::linkActivated, this, [this] { openWebAddress(forumTarget_); });
}

void execAboutWindow(QWidget* owner) {
    AboutWindow window(owner);
    execDialog(window);
}

} // namespace tamberlo::launcher
