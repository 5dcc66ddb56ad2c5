// The decoded-picture cache: one decode per distinct picture, background
// decoding that a later request takes over, the memory budget, and use from
// many threads at once.

#include "skin/picturecache.h"

#include <QBuffer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using tamberlo::skinpaint::PictureCache;

namespace {

// A PNG of the given size filled with one colour.
QByteArray png(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

qsizetype decodedSize(int width, int height) {
    return qsizetype(width) * height * 4;
}

} // namespace

TEST(PictureCacheTest, DecodesEachDistinctPictureOnce) {
    PictureCache cache;
    const QByteArray red = png(30, 20, Qt::red);
    const QImage first = cache.picture(red);
    ASSERT_EQ(first.size(), QSize(30, 20));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(first.pixelColor(5, 5), QColor(Qt::red));
    // The same pixels, not a second decode: the images share their data.
    EXPECT_EQ(cache.picture(QByteArray(red)).cacheKey(), first.cacheKey());
    // Equal bytes from elsewhere (another read of the same file) count too.
    const QImage blue = cache.picture(png(30, 20, Qt::blue));
    EXPECT_NE(blue.cacheKey(), first.cacheKey());
    EXPECT_EQ(blue.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(cache.decodedBytes(), 2 * decodedSize(30, 20));
}

TEST(PictureCacheTest, NothingDecodableGivesANullPicture) {
    PictureCache cache;
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("not a picture"), png(8, 8, Qt::red).left(40)}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_TRUE(cache.picture(bytes).isNull());
    }
}

TEST(PictureCacheTest, RequestTakesOverTheBackgroundDecode) {
    PictureCache cache;
    const QByteArray green = png(64, 48, Qt::green);
    const QByteArray bad("\x89PNG broken", 11);
    cache.decodeInBackground({green, bad, green, QByteArray()});
    EXPECT_TRUE(cache.holds(green));
    const QImage image = cache.picture(green);
    EXPECT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(cache.picture(green).cacheKey(), image.cacheKey());
    EXPECT_TRUE(cache.picture(bad).isNull());
}

// Decoding handed to a worker of the caller's own: requests wait for it, as
// does waitForBackgroundWork(); work that goes without having run decodes
// as it goes, so that no request waits forever.
TEST(PictureCacheTest, DecodingOnTheCallersWorker) {
    PictureCache cache;
    const QByteArray green = png(64, 48, Qt::green);
    const QByteArray blue = png(16, 16, Qt::blue);
    std::function<void()> work = cache.decodeOnWorker({green, blue});
    ASSERT_TRUE(work);
    EXPECT_TRUE(cache.holds(green));
    EXPECT_FALSE(cache.decodeOnWorker({green, QByteArray()})) << "nothing left to decode";

    QImage seen;
    std::thread asker([&] { seen = cache.picture(green); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(seen.isNull()) << "answered before the worker decoded";
    std::thread worker(work);
    asker.join();
    worker.join();
    EXPECT_EQ(seen.pixelColor(3, 3), QColor(Qt::green));
    cache.waitForBackgroundWork();
    EXPECT_EQ(cache.decodedBytes(), decodedSize(64, 48) + decodedSize(16, 16));

    // Never run: decoded as it goes; waitForBackgroundWork() waited for it.
    const QByteArray red = png(8, 8, Qt::red);
    std::function<void()> dropped = cache.decodeOnWorker({red});
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        cache.waitForBackgroundWork();
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited);
    dropped = nullptr;
    waiter.join();
    EXPECT_EQ(cache.picture(red).pixelColor(1, 1), QColor(Qt::red));
}

TEST(PictureCacheTest, DropsTheLeastRecentlyUsedBeyondTheBudget) {
    // Room for two of the three pictures.
    PictureCache cache(decodedSize(100, 100) * 5 / 2);
    const QByteArray a = png(100, 100, Qt::red);
    const QByteArray b = png(100, 100, Qt::green);
    const QByteArray c = png(100, 100, Qt::blue);
    cache.picture(a);
    cache.picture(b);
    cache.picture(a); // a is now the more recently used
    cache.picture(c);
    EXPECT_TRUE(cache.holds(a));
    EXPECT_FALSE(cache.holds(b));
    EXPECT_TRUE(cache.holds(c));
    EXPECT_EQ(cache.decodedBytes(), 2 * decodedSize(100, 100));
    // A picture larger than the whole budget is still given out.
    EXPECT_EQ(cache.picture(png(200, 200, Qt::black)).size(), QSize(200, 200));
    EXPECT_LE(cache.decodedBytes(), decodedSize(200, 200));
}

TEST(PictureCacheTest, ManyThreadsGetTheSamePictures) {
    PictureCache cache(decodedSize(40, 40) * 3); // small enough to evict while in use
    std::vector<QByteArray> pictures;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (const QColor& c : colours)
        pictures.push_back(png(40, 40, c));
    cache.decodeInBackground({pictures[0], pictures[1], pictures[2]});

    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                const size_t i = size_t(t + round) % pictures.size();
                if (round % 10 == 0)
                    cache.decodeInBackground({pictures[(i + 1) % pictures.size()]});
                const QImage image = cache.picture(pictures[i]);
                if (image.size() != QSize(40, 40) || image.pixelColor(3, 3) != colours[i])
                    ++wrong;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.decodedBytes(), decodedSize(40, 40) * 3);
}
