/*
 * Runs a child process and hands it over when it is told to end. start() keeps its request in
 * waiting_ until the shared list of ending programs is empty; launch() then creates the process
 * and wires its signals, and readReports() turns its output into loaded(). stop() moves the
 * process from process_ to the application object and that list. When the last one has gone,
 * EndWatch emits allEnded, which sets off waiting starts and whenAllEnded() callbacks.
 */
#include "radiobrowserprocess.h"

#include "common/rundir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWebPanel, "tamberlo.webpanel", QtWarningMsg)

namespace tamberlo::launcher {

namespace {

// A report line is "loaded 1 ADDRESS"; a longer line than this is no report.
constexpr qsizetype kMaxReportLine = 64 * 1024;
constexpr int kEndGraceMs = 2000;

// The programs asked to end that have not ended yet; owned by the
// application object, so they outlive the panel that started them.
QList<QPointer<QProcess>>& endingPrograms() {
    static QList<QPointer<QProcess>> programs;
    return programs;
}

// Told when the last program asked to end has gone.
class EndWatch : public QObject {
    Q_OBJECT
public:
    static EndWatch& instance() {
        static EndWatch* watch = new EndWatch(QCoreApplication::instance());
        return *watch;
    }
    void programEnded(QProcess* process) {
        endingPrograms().removeAll(process);
        // Entries whose process was destroyed some other way turn null; left in, they would keep
        // the list from becoming empty and allEnded from being emitted.
        endingPrograms().removeAll(nullptr);
        if (endingPrograms().isEmpty())
            emit allEnded();
    }

signals:
    void allEnded();

private:
    using QObject::QObject;
};

} // namespace

RadioBrowserProcess::RadioBrowserProcess(QObject* parent) : QObject(parent) {
}

RadioBrowserProcess::~RadioBrowserProcess() {
    stop();
}

QString RadioBrowserProcess::program() {
    // Only the run directory's own program: nothing from anywhere else runs.
    const QFileInfo file(runPath(u"\\radiobrowser"));
    if (file.isFile() && file.isExecutable())
        return file.absoluteFilePath();
    return {};
}

bool RadioBrowserProcess::anyEnding() {
    endingPrograms().removeAll(nullptr);
    return !endingPrograms().isEmpty();
}

void RadioBrowserProcess::whenAllEnded(QObject* context, std::function<void()> done) {
    if (!anyEnding()) {
        // Even with nothing to wait for, the callback runs from the event loop after the caller
        // has returned, and not at all if the context is destroyed first.
        QTimer::singleShot(0, context, std::move(done));
        return;
    }
    connect(&EndWatch::instance(), &EndWatch::allEnded, context, std::move(done),
            Qt::SingleShotConnection);
}

bool RadioBrowserProcess::start(WId parent, const QRect& geometry, const QString& address) {
    stop();
    if (program().isEmpty())
        return false;
    waiting_ = StartRequest{parent, geometry, address};
    startWhenOthersEnded();
    return true;
}

void RadioBrowserProcess::startWhenOthersEnded() {
    if (!waiting_)
        return;
    if (anyEnding()) {
        // Never a second browser beside one that is on its way out.
        connect(&EndWatch::instance(), &EndWatch::allEnded, this,
                &RadioBrowserProcess::startWhenOthersEnded, Qt::UniqueConnection);
        return;
    }
    disconnect(&EndWatch::instance(), &EndWatch::allEnded, this,
               &RadioBrowserProcess::startWhenOthersEnded);
    // Copied out and cleared before launching, because launch() can emit ended() and a receiver
    // may call start() again, which sets a new request.
    const StartRequest request = *waiting_;
    waiting_.reset();
    launch(request);
}

void RadioBrowserProcess::launch(const StartRequest& request) {
    const QString path = program();
    if (path.isEmpty()) {
        // The file can vanish while a start waits, after start() has returned true; ended() is
        // then the only way to tell.
        emit ended();
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(path);
    process->setArguments({QString::number(request.parent), QString::number(request.geometry.x()),
                           QString::number(request.geometry.y()),
                           QString::number(request.geometry.width()),
                           QString::number(request.geometry.height()), request.address});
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
        // A crash is also followed by finished, which does the clean-up; a failed start has no
        // finished signal and needs it here.
        if (e != QProcess::FailedToStart || process != process_)
            return;
        qCWarning(lcWebPanel) << "the browser program did not start:" << process->errorString();
        process_ = nullptr;
        process->deleteLater();
        emit ended();
    });
    // Set before start(), since a failure may be signalled from within it and the handlers above
    // ignore a process that is not the current one.
    process_ = process;
    pending_.clear();
    process->start();
}

void RadioBrowserProcess::stop() {
    waiting_.reset();
    disconnect(&EndWatch::instance(), &EndWatch::allEnded, this,
               &RadioBrowserProcess::startWhenOthersEnded);
    if (!process_)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    pending_.clear();
    process->disconnect(this);
    // No finished signal can be counted on here; on the ending list such a process could hold back
    // later starts for good.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // It ends on the event loop, held by the application: this object may go
    // before it has.
    process->setParent(QCoreApplication::instance());
    endingPrograms().append(process);
    // Its engine output is still read, so a full pipe never holds it up.
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process] { process->readAllStandardOutput(); });
    connect(process, &QProcess::readyReadStandardError, process,
            [process] { process->readAllStandardError(); });
    // Runs once per process, as a failed start gives no finished signal. deleteLater() only
    // schedules, so the pointer is still valid for the list.
    auto gone = [process] {
        process->deleteLater();
        EndWatch::instance().programEnded(process);
    };
    connect(process, &QProcess::finished, process, gone);
    connect(process, &QProcess::errorOccurred, process, [process, gone](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            gone();
    });
    // Tied to the process, so nothing happens once that is deleted; a kill leads to finished and
    // the same clean-up.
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
    // Output arrives in arbitrary pieces, so only whole lines are taken. With "loaded 1 a", a
    // newline and "loa" pending, the newline is at 10, start becomes 11 and "loa" stays for the
    // next read.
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
        // Position 7 holds the result, 8 a space, and the address starts at 9. A line of exactly
        // nine characters passes with an empty address; a result other than 1 counts as a failed
        // load.
        if (line.startsWith("loaded ") && line.size() >= 9 && line[8] == ' ')
            emit loaded(line[7] == '1', QString::fromUtf8(line.mid(9)));
    }
}

} // namespace tamberlo::launcher

#include "radiobrowserprocess.moc"
