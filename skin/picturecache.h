#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>

namespace tamberlo::skinpaint {

// Decoded pictures by their file contents. Windows hand the kit encoded
// bytes, often the same ones many times (the tab face for every tab, the
// owner's skin for every message box); each distinct picture is decoded
// once. Pictures that a window will need can be decoded in the background
// while other start-up work runs. Safe to use from any thread.
class PictureCache {
public:
    static PictureCache& instance();

    // The decoded picture (ARGB32 premultiplied), or a null image when the
    // bytes are empty or not a picture. Waits when the same bytes are being
    // decoded in the background.
    QImage picture(const QByteArray& bytes);

    // Starts decoding the pictures one after the other on a worker thread;
    // picture() of the same bytes then takes the result.
    void decodeInBackground(const QList<QByteArray>& pictures);

    // The same for a worker of the caller's own, which must be a thread Qt
    // started (see decodeInBackground): marks the pictures as being decoded
    // and returns the decoding, for that worker to run (empty when every
    // picture is known already). Decoding that is not run when the returned
    // work goes is done then. waitForBackgroundWork() waits for it as for
    // its own workers.
    std::function<void()> decodeOnWorker(const QList<QByteArray>& pictures);

    // Least recently used pictures are dropped beyond this many bytes of
    // decoded pixels.
    static constexpr qsizetype kBudgetBytes = 48 * 1024 * 1024;

    explicit PictureCache(qsizetype budgetBytes = kBudgetBytes);
    ~PictureCache(); // waits for background decoding
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Waits until no picture is being decoded in the background. Decoding
    // uses Qt's image plugins, so a program ends it before its application
    // object goes.
    void waitForBackgroundWork();

    // Whether a decoded (or decoding) picture of these bytes is kept, and the
    // decoded size of all kept pictures.
    bool holds(const QByteArray& bytes) const;
    qsizetype decodedBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tamberlo::skinpaint
