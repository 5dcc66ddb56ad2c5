#include "radiobrowserprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWebPanel, "tamberlo.webpanel", QtWarningMsg)

namespace tamberlo::launcher {

namespace {

// A report line is "loaded 1 ADDRESS"; a longer line than this is no report.
constexpr qsizetype kMaxReportLine = 64 * 1024;
constexpr int kEndGraceMs = 2000;

} // namespace

RadioBrowserProcess::RadioBrowserProcess(QObject* parent) : QObject(parent) {
}

RadioBrowserProcess::~RadioBrowserProcess() {
    if (!process_)
        return;
    process_->disconnect(this);
    process_->closeWriteChannel();
    // Ending on its own lets the engine take its helper processes with it.
    if (!process_->waitForFinished(kEndGraceMs))
        process_->kill();
}

QString RadioBrowserProcess::program() {
    const QStringList dirs = {QCoreApplication::applicationDirPath(),
                              QStringLiteral(TAMBERLO_BUILD_RUNDIR)};
    for (const QString& dir : dirs) {
        const QFileInfo file(QDir(dir).filePath(QStringLiteral("radiobrowser")));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

bool RadioBrowserProcess::start(WId parent, const QRect& geometry, const QString& address) {
    stop();
    const QString path = program();
    if (path.isEmpty())
        return false;
    auto* process = new QProcess(this);
    process->setProgram(path);
    process->setArguments({QString::number(parent), QString::number(geometry.x()),
                           QString::number(geometry.y()), QString::number(geometry.width()),
                           QString::number(geometry.height()), address});
    connect(process, &QProcess::readyReadStandardOutput, this, &RadioBrowserProcess::readReports);
    connect(process, &QProcess::readyReadStandardError, this, [process] {
        const QByteArray text = process->readAllStandardError();
        qCDebug(lcWebPanel, "%s", text.trimmed().constData());
    });
    connect(process, &QProcess::finished, this, [this, process] {
        if (process != process_)
            return;
        process_ = nullptr;
        process->deleteLater();
        emit ended();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || process != process_)
            return;
        qCWarning(lcWebPanel) << "the browser program did not start:" << process->errorString();
        process_ = nullptr;
        process->deleteLater();
        emit ended();
    });
    process_ = process;
    pending_.clear();
    process->start();
    return true;
}

void RadioBrowserProcess::stop() {
    if (!process_)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    pending_.clear();
    process->disconnect(this);
    // Its engine output is still read, so a full pipe never holds it up.
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process] { process->readAllStandardOutput(); });
    connect(process, &QProcess::readyReadStandardError, process,
            [process] { process->readAllStandardError(); });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kEndGraceMs, process, [process] { process->kill(); });
    process->closeWriteChannel();
}

qint64 RadioBrowserProcess::processId() const {
    return process_ ? process_->processId() : 0;
}

void RadioBrowserProcess::readReports() {
    if (!process_)
        return;
    pending_ += process_->readAllStandardOutput();
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end; (end = pending_.indexOf('\n', start)) >= 0; start = end + 1)
        lines.append(pending_.mid(start, end - start));
    pending_.remove(0, start);
    if (pending_.size() > kMaxReportLine)
        pending_.clear();
    // A receiver may stop or restart the program; the lines are read by then.
    const QProcess* from = process_;
    for (const QByteArray& line : lines) {
        if (process_ != from)
            return;
        if (line.startsWith("loaded ") && line.size() >= 9 && line[8] == ' ')
            emit loaded(line[7] == '1', QString::fromUtf8(line.mid(9)));
    }
}

} // namespace tamberlo::launcher
