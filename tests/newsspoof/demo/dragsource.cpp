// A small window that drags the files named on its command line, the way a
// file manager does: press on it and move away.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Turns command-line paths into file URLs and offers them as a copy-only drag from a small
// frameless label. A press records the start point, which later moves are measured against.
class DragSource : public QLabel {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setText(QStringLiteral("drag me"));
        setAlignment(Qt::AlignCenter);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("background:#ffd84a; font: bold 14px"));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { pressAt_ = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Moving 2 right and 1 down gives 3 and is ignored; 2 and 2 gives 4 and starts the drag.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - pressAt_).manhattanLength() < 4)
            return;
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data, so nothing here deletes it.
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

private:
    QList<QUrl> urls_;
    QPoint pressAt_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    // Starts at 1 because argv[0] is conventionally the program's name.
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(urls);
    source.setGeometry(0, 0, 120, 60);
    source.show();
    return app.exec();
}
