/*
 * Lays out a fixed-size window and refreshes it once a second from the download session that
 * ToolDownloads owns. The constructor builds the widgets, starts the timer, connects to the
 * manager's finished signal and only then hands over the pending download. Nothing is pushed from
 * the session: each tick pulls its numbers, has them turned into texts and writes those into the
 * labels. The window keeps only a reference to the manager, which must therefore outlive it.
 */
#include "launcher/catalogue/tooldownloadform.h"

#include "common/colour.h"
#include "common/inifile.h"
#include "common/rundir.h"
#include "common/serverfiles.h"
#include "common/updateinfo.h"
#include "launcher/catalogue/tooldownloads.h"
#include "launcher/catalogue/tooldownloadtexts.h"
#include "skin/skinhyperlink.h"
#include "skin/skinlabel.h"
#include "skin/skinprogressbar.h"

#include <QTimer>

namespace tamberlo::launcher {

using namespace tooldownloadtext;

ToolDownloadForm::ToolDownloadForm(QWidget* owner, const PendingDownload& pending,
                                   ToolDownloadHooks hooks, ToolDownloads& downloads)
    : SkinWindow(owner), downloads_(downloads) {
    setWindowTitle(kTitle);
    setFixedSize(380, 202);
    setSkin({}, argbFromColour(rgbColour(255, 255, 255)));
    setStyleFlags(titleflag::Title);

    bar_ = new SkinProgressBar(this);
    bar_->setObjectName(QStringLiteral("进度条"));
    bar_->setAccessibleName(QStringLiteral("下载进度"));
    bar_->setGeometry(15, 45, 348, 25);
    bar_->setRange(0, 100);
    bar_->setPosition(0);
    bar_->setBarColours(argbFromColour(rgbColour(128, 224, 0), 254),
                        argbFromColour(rgbColour(0, 255, 0), 254));
    bar_->setBackgroundColour(argbFromColour(rgbColour(255, 255, 255), 0));

    // Over the bar, on exactly its rectangle.
    percent_ = new SkinLabel(kInitialPercent, this);
    // Made after the bar, because among siblings the later widget is stacked on top; the other way
    // round the bar would cover the text.
    percent_->setObjectName(QStringLiteral("百分比标签"));
    percent_->setGeometry(bar_->geometry());
    percent_->setFontFace(kLabelFont);
    percent_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    feedback_ = new SkinHyperlink(kFeedbackLink, this);
    feedback_->setObjectName(QStringLiteral("反馈问题"));
    feedback_->setGeometry(314, 8, 60, 20);
    // Opened through the shell's http(s) allow-list.
    feedback_->setTarget(readIniValue(runPath(localfiles::kUpdateInfoCopy),
                                      updateinfo::kOtherSection, updateinfo::kFeedback));
    feedback_->setHandCursor(true);
    feedback_->setToolTip(kFeedbackTip);

    captions_ = toolDownloadCaptions();
    // The rows start at 83, 105, 127, 149 and 171, so the last one ends at 191, inside the
    // window's height of 202. Object names count from 1 while info_ counts from 0.
    for (int i = 0; i < 5; ++i) {
        auto* label = new SkinLabel(captions_[i], this);
        label->setObjectName(QStringLiteral("信息标签%1").arg(i + 1));
        label->setGeometry(15, 83 + 22 * i, 348, 20);
        label->setFontFace(kLabelFont);
        info_[i] = label;
    }
    // Set once here: tick() rewrites only info_[1] to info_[4].
    info_[0]->setText(fileNameLine(captions_[0], downloadFileName(pending.source), info_[0]->font(),
                                   info_[0]->width() - 2));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("时钟2"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &ToolDownloadForm::tick);
    // The first timeout comes a second later; until then the other rows show bare captions.
    timer_->start();

    // The end-of-task steps run without the window; they close it once done.
    connect(&downloads_, &ToolDownloads::finished, this, [this] { close(); });
    // When a download is still running, this window shows its numbers.
    downloads_.start(pending, std::move(hooks));
}

ToolDownloadForm::~ToolDownloadForm() = default;

void ToolDownloadForm::tick() {
    DownloadSession& session = downloads_.session();
    // Read once, so that the bar, the done line and the remaining time of one tick agree.
    const qint64 done = session.queryDoneLength();
    const DownloadTickTexts texts =
        downloadTickTexts(session.totalLength(), done, session.querySpeed());
    info_[1]->setText(texts.sizeLine);
    // Must come before the percent text, which reads the position back from the bar and so shows
    // the number the bar really holds.
    bar_->setPosition(texts.position);
    percent_->setText(percentText(bar_->position()));
    info_[2]->setText(texts.doneLine);
    info_[3]->setText(texts.speedLine);
    info_[4]->setText(texts.timeLine);
}

} // namespace tamberlo::launcher
