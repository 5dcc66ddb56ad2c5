#include "skin/picturecache.h"

#include "skin/pictureformat.h"

#include <QHash>
#include <QThread>
#include <condition_variable>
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
    int othersDecoding = 0; // work handed out by decodeOnWorker(), not yet done
    std::condition_variable othersDone;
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
        std::unique_lock lock(state_->mutex);
        workers.swap(state_->workers);
        state_->othersDone.wait(lock, [this] { return state_->othersDecoding == 0; });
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

namespace {

// Pictures marked as being decoded, decoded once: by the worker that runs
// the work, or as the work goes without having run.
class DecodeJobs {
public:
    struct Job {
        QByteArray bytes;
        std::promise<QImage> image;
    };
    DecodeJobs(std::vector<Job> jobs, std::function<void(const QByteArray&, const QImage&)> done,
               std::function<void()> finished)
        : jobs_(std::move(jobs)), done_(std::move(done)), finished_(std::move(finished)) {}
    DecodeJobs(const DecodeJobs&) = delete;
    DecodeJobs& operator=(const DecodeJobs&) = delete;
    ~DecodeJobs() { run(); }

    void run() {
        if (ran_)
            return;
        ran_ = true;
        for (Job& job : jobs_) {
            const QImage image = decode(job.bytes);
            job.image.set_value(image);
            done_(job.bytes, image);
        }
        finished_();
    }

private:
    std::vector<Job> jobs_;
    std::function<void(const QByteArray&, const QImage&)> done_;
    std::function<void()> finished_;
    bool ran_ = false;
};

} // namespace

std::function<void()> PictureCache::decodeOnWorker(const QList<QByteArray>& pictures) {
    std::vector<DecodeJobs::Job> jobs;
    std::lock_guard lock(state_->mutex);
    for (const QByteArray& bytes : pictures) {
        if (bytes.isEmpty() || state_->entries.contains(bytes))
            continue;
        DecodeJobs::Job& job = jobs.emplace_back(DecodeJobs::Job{bytes, {}});
        state_->add(bytes, job.image.get_future().share());
    }
    if (jobs.empty())
        return {};
    ++state_->othersDecoding;
    // The state outlives the work: the cache's destructor waits for it.
    auto work = std::make_shared<DecodeJobs>(
        std::move(jobs),
        [state = state_.get()](const QByteArray& bytes, const QImage& image) {
            std::lock_guard lock(state->mutex);
            state->account(bytes, image);
        },
        [state = state_.get()] {
            std::lock_guard lock(state->mutex);
            --state->othersDecoding;
            state->othersDone.notify_all();
        });
    return [work] { work->run(); };
}

void PictureCache::decodeInBackground(const QList<QByteArray>& pictures) {
    std::function<void()> work = decodeOnWorker(pictures);
    if (!work)
        return;
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->workers,
                  [](const std::unique_ptr<QThread>& w) { return w->isFinished() && w->wait(); });
    // A thread of Qt's own, not std::async's: what Qt keeps per thread (on
    // Windows, the regular expression of the image plugin search the first
    // decode makes) is then cleaned up by the thread itself as it ends. Left
    // to Qt's clean-up of threads it did not start, it crashed the launcher
    // under Wine. The destructor waits for the worker, so the state outlives it.
    auto& worker = state_->workers.emplace_back(QThread::create(std::move(work)));
    worker->setObjectName(QStringLiteral("picture decoding"));
    worker->start();
}

} // namespace tamberlo::skinpaint
