#include "skin/picturecache.h"

#include "skin/pictureformat.h"

#include <QHash>
#include <QThread>
#include <future>
#include <list>
#include <mutex>

namespace tamberlo::skinpaint {

namespace {

QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QImage image = readPicture(bytes);
    if (image.isNull())
        return {};
    // In place where Qt can (opaque and straight-alpha pictures): no second
    // copy of the pixels to allocate and fill.
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

struct PictureCache::State {
    struct Entry {
        std::shared_future<QImage> image;
        qsizetype cost = 0; // known once decoded
        std::list<QByteArray>::iterator age;
    };
    std::mutex mutex;
    QHash<QByteArray, Entry> entries;
    std::list<QByteArray> ages; // most recently used first
    std::vector<std::unique_ptr<QThread>> workers;
    qsizetype used = 0;
    qsizetype budget = 0;

    // Under the lock: counts a finished picture and drops the oldest ones
    // over budget (never the one just used).
    void account(const QByteArray& bytes, const QImage& image) {
        auto it = entries.find(bytes);
        if (it == entries.end() || it->cost)
            return;
        it->cost = std::max<qsizetype>(1, image.sizeInBytes());
        used += it->cost;
        // Oldest first; pictures still being decoded are counted when done.
        for (auto age = std::prev(ages.end()); used > budget && age != ages.begin();) {
            auto victim = entries.find(*age);
            auto older = std::prev(age);
            if (victim->cost) {
                used -= victim->cost;
                entries.erase(victim);
                ages.erase(age);
            }
            age = older;
        }
    }

    void touch(Entry& e) { ages.splice(ages.begin(), ages, e.age); }

    Entry& add(const QByteArray& bytes, std::shared_future<QImage> image) {
        ages.push_front(bytes);
        Entry& e = entries[bytes];
        e.image = std::move(image);
        e.age = ages.begin();
        return e;
    }
};

PictureCache& PictureCache::instance() {
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache(qsizetype budgetBytes) : state_(std::make_unique<State>()) {
    state_->budget = budgetBytes;
}

void PictureCache::waitForBackgroundWork() {
    std::vector<std::unique_ptr<QThread>> workers;
    {
        std::lock_guard lock(state_->mutex);
        workers.swap(state_->workers);
    }
    for (auto& worker : workers)
        worker->wait();
}

bool PictureCache::holds(const QByteArray& bytes) const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.contains(bytes);
}

qsizetype PictureCache::decodedBytes() const {
    std::lock_guard lock(state_->mutex);
    return state_->used;
}

PictureCache::~PictureCache() {
    waitForBackgroundWork();
}

QImage PictureCache::picture(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    std::shared_future<QImage> image;
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->entries.find(bytes);
        if (it != state_->entries.end()) {
            state_->touch(*it);
            image = it->image;
        }
    }
    if (image.valid()) {
        const QImage result = image.get();
        std::lock_guard lock(state_->mutex);
        state_->account(bytes, result);
        return result;
    }
    const QImage result = decode(bytes);
    std::promise<QImage> done;
    done.set_value(result);
    std::lock_guard lock(state_->mutex);
    if (!state_->entries.contains(bytes)) {
        state_->add(bytes, done.get_future().share());
        state_->account(bytes, result);
    }
    return result;
}

void PictureCache::decodeInBackground(const QList<QByteArray>& pictures) {
    struct Job {
        QByteArray bytes;
        std::promise<QImage> image;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    std::lock_guard lock(state_->mutex);
    for (const QByteArray& bytes : pictures) {
        if (bytes.isEmpty() || state_->entries.contains(bytes))
            continue;
        Job& job = jobs->emplace_back(Job{bytes, {}});
        state_->add(bytes, job.image.get_future().share());
    }
    if (jobs->empty())
        return;
    std::erase_if(state_->workers,
                  [](const std::unique_ptr<QThread>& w) { return w->isFinished() && w->wait(); });
    // A thread of Qt's own, not std::async's: what Qt keeps per thread (on
    // Windows, the regular expression of the image plugin search the first
    // decode makes) is then cleaned up by the thread itself as it ends. Left
    // to Qt's clean-up of threads it did not start, it crashed the launcher
    // under Wine. The destructor waits for the worker, so the state outlives it.
    auto& worker = state_->workers.emplace_back(QThread::create([jobs, state = state_.get()] {
        for (Job& job : *jobs) {
            const QImage image = decode(job.bytes);
            job.image.set_value(image);
            std::lock_guard lock(state->mutex);
            state->account(job.bytes, image);
        }
    }));
    worker->setObjectName(QStringLiteral("picture decoding"));
    worker->start();
}

} // namespace tamberlo::skinpaint
