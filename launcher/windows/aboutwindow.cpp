#include "aboutwindow.h"

#include "common/version.h"
#include "launcher/startup/homepagedata.h"
#include "platform/shell.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace tamberlo::launcher {

AboutWindow::AboutWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("关于我们"));
    setFixedSize(301, 200);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* logo = new QLabel(this);
    logo->setGeometry(3, 9, 62, 62);
    logo->setPixmap(QPixmap(QStringLiteral(":/launcher/logo.png")));

    auto* name = new QLabel(QStringLiteral("Tamberlo"), this);
    name->setGeometry(75, 5, 220, 40);
    QFont big = name->font();
    big.setPixelSize(26);
    big.setBold(true);
    name->setFont(big);

    version_ = new QLabel(QStringLiteral("(v1.0)"), this);
    version_->setGeometry(185, 48, 110, 20);
    version_->setText(QStringLiteral("(%1)").arg(kOwnVersion));

    auto* copyright = new QLabel(QStringLiteral("© 2014 Tamberlo 工作室"), this);
    copyright->setGeometry(167, 68, 124, 20);

    auto* notice = new QPlainTextEdit(this);
    notice->setGeometry(0, 88, 296, 60);
    notice->setReadOnly(true);
    notice->setPlainText(QStringLiteral("    感谢众多网友给本工具箱反馈意见或者错误。\n\n"
                                        "    本软件的部分资源来自网络，如果您觉得侵犯了您的权益"
                                        "请和我们联系，我们将尽快撤消。"));

    forumTarget_ = forumAddress();
    forum_ = new QLabel(this);
    forum_->setGeometry(3, 151, 289, 16);
    forum_->setTextFormat(Qt::RichText);
    forum_->setText(QStringLiteral("<a href=\"#\">%1</a>")
                        .arg((QStringLiteral("官方论坛：") + forumTarget_).toHtmlEscaped()));
    forum_->setCursor(Qt::PointingHandCursor);
    connect(forum_, &QLabel::linkActivated, this, [this] { openWebAddress(forumTarget_); });
}

void execAboutWindow(QWidget* owner) {
    AboutWindow window(owner);
    window.exec();
}

} // namespace tamberlo::launcher
