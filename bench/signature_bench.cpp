// Verification of a signed file against libsodium's SHA-512 of the same
// bytes, both streamed from the page cache. The files (16 and 200 MiB of
// random bytes, signed with a key made for the run) go to a temporary folder.

#include "platform/executablecheck.h"
#include "platform/signatureblock.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <sodium.h>
#include <unistd.h>

namespace sig = tamberlo::signature;

namespace {

// The constructor leaves a finished, signed file in a folder that is deleted with the object, so
// the object has to outlive each use of its path.
struct SignedFile {
    QTemporaryDir dir;
    QString path;
    QString publicKey;
    qint64 size = 0;

    explicit SignedFile(qint64 bytes) {
        path = dir.filePath("program.exe");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        randombytes_buf(chunk.data(), size_t(chunk.size()));
        // The same random mebibyte is written over and over, 16 times for 16 MiB; the min shortens
        // the last write when the size is not a whole number of chunks.
        for (qint64 left = bytes; left > 0; left -= chunk.size())
            f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
        // Buffered bytes must reach the file before signFile, which gets only the path.
        f.close();
        const sig::KeyPair keys = sig::generateKeyPair();
        sig::signFile(path, keys.secretKey, nullptr);
        publicKey = sig::encodePublicKey(keys.publicKey);
        size = QFile(path).size();
    }
};

// Makes each size once and keeps it until the process ends, since the library may call a benchmark
// function several times; 16 becomes 16 << 20 = 16777216 bytes.
SignedFile& fileOf(qint64 megabytes) {
    static std::map<qint64, std::unique_ptr<SignedFile>> files;
    auto& f = files[megabytes];
    if (!f)
        f = std::make_unique<SignedFile>(megabytes << 20);
    return *f;
}

void BM_Verify(benchmark::State& state) {
    // Fetched ahead of the loop, so making the file is not timed.
    SignedFile& f = fileOf(state.range(0));
    for (auto _ : state) {
        const tamberlo::SignatureResult r = tamberlo::verifyExecutable(f.path, {f.publicKey});
        if (!r.ok())
            state.SkipWithError("verification failed");
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}

void BM_Sha512(benchmark::State& state) {
    SignedFile& f = fileOf(state.range(0));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[256 * 1024]);
    for (auto _ : state) {
        const int fd = ::open(QFile::encodeName(f.path).constData(), O_RDONLY);
        crypto_hash_sha512_state h;
        crypto_hash_sha512_init(&h);
        ssize_t n;
        while ((n = ::read(fd, buffer.get(), 256 * 1024)) > 0)
            crypto_hash_sha512_update(&h, buffer.get(), size_t(n));
        unsigned char out[64];
        crypto_hash_sha512_final(&h, out);
        ::close(fd);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}

} // namespace

// The argument is the size in MiB; with real time the byte rate comes from the wall clock, so
// waiting on reads counts.
BENCHMARK(BM_Verify)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sha512)->Arg(16)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Has to precede the benchmarks, whose files need random bytes; 1 means already initialised,
    // so only a negative result is a failure.
    if (sodium_init() < 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
