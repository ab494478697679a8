// The trace engine's chunk write (one compressor call over a batch of about 1 KB
// of records after a system-information block) beside zlib alone compressing the
// same payload after the same dictionary, and the upload package of a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "PeerRatio.h"
#include "Platform/Security/DeflateStream.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDSEngine.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"

namespace {

// One write's input: kDictionarySize bytes of '|' as the dictionary, a system-information block,
// and about 1 KB of framed records. All three are built once in the constructor and reused by
// every iteration.
struct Batch {
    Bytes dictionary = Bytes(QDSEngine::kDictionarySize, '|');
    Bytes info;
    Bytes records;

    Batch() {
        std::string text = "3.0.0||0f1e2d3c4b5a69788796a5b4c3d2e1f001234567||-||Apple||-||iPad2,1||1024*768||-||WiFi||-||AppStore||";
        info.assign(text.begin(), text.end());
        // Records are appended until the total reaches at least 1024 bytes, so the last record may
        // carry the total past that.
        for (int i = 0; records.size() < 1024; ++i) {
            std::string r = QDUserTrack::recordLine(Date{1356998400.0 + i}, "Page_Detail", 2101, "Page_Detail_Button-Buy",
                                                    "Page_Detail_Button-Back", "", uint64_t(i + 1), "item_id=" + std::to_string(4000 + i));
            // Each record is framed by two zero bytes and then its length as a big-endian 16-bit
            // number; a 300-byte line gives 0, 0, 1, 44. Only the low 16 bits of the length are
            // written.
            records.push_back(0);
            records.push_back(0);
            records.push_back(uint8_t(r.size() >> 8));
            records.push_back(uint8_t(r.size()));
            records.insert(records.end(), r.begin(), r.end());
        }
    }
};

// An engine on fresh trace files in the temporary folder.
std::string startEngine(QDSEngine& engine, const Batch& batch, const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / "qd-bench-usertrack";
    std::filesystem::create_directories(folder);
    std::string path = (folder / name).string();
    // Both the trace file and its .back companion are removed first, so Init starts on fresh files
    // and earlier runs don't change the sizes measured.
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".back");
    engine.Init(path, 2048, 10240, batch.dictionary);
    return path;
}

void BM_WriteChunk(benchmark::State& state) {
    Batch batch;
    QDSEngine engine;
    std::string path = startEngine(engine, batch, "usertrack");
    for (auto _ : state) {
        // Each iteration appends one more chunk to the same file. The return code is only kept
        // from being optimised away.
        int rc = engine.Write(batch.info.data(), batch.info.size(), batch.records.data(), batch.records.size());
        benchmark::DoNotOptimize(rc);
    }
    // Bytes counted are the information plus the records, without the information's four framing
    // bytes. BM_ZlibChunkOnly uses the same measure, so the two rates compare.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(batch.info.size() + batch.records.size()));
    engine.CloseFiles();
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteChunk);

// The chunk's payload (lengths, information, records) compressed after the dictionary
// by one kept stream: the chunk without its file.
void BM_ZlibChunkOnly(benchmark::State& state) {
    Batch batch;
    // The information block gets the same framing as each record: 0, 0, then the high and low
    // bytes of its length.
    Bytes payload = {0, 0, uint8_t(batch.info.size() >> 8), uint8_t(batch.info.size())};
    payload.insert(payload.end(), batch.info.begin(), batch.info.end());
    payload.insert(payload.end(), batch.records.begin(), batch.records.end());
    // Room for the payload plus 1024 bytes, so output that grows past its input still fits.
    Bytes out(payload.size() + 1024);
    DeflateStream stream;
    // One stream is kept across iterations, so its setup is paid only once.
    for (auto _ : state) benchmark::DoNotOptimize(stream.compress(payload, out, batch.dictionary));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(batch.info.size() + batch.records.size()));
}
BENCHMARK(BM_ZlibChunkOnly);

QD_PEER_RATIO("trace chunk written (1 KB of records)", "BM_WriteChunk", "zlib alone, kept stream", "BM_ZlibChunkOnly");

void BM_Package(benchmark::State& state) {
    Batch batch;
    QDSEngine engine;
    std::string path = startEngine(engine, batch, "usertrack-package");
    // Fifty chunks are written before timing so the package has content; these writes are not
    // measured.
    for (int i = 0; i < 50; ++i) engine.Write(batch.info.data(), batch.info.size(), batch.records.data(), batch.records.size());
    Bytes package;
    for (auto _ : state) {
        engine.GetPackage(&package);
        benchmark::DoNotOptimize(package.data());
    }
    // Bytes use the size of the last package built; the same buffer is passed to every GetPackage
    // call.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(package.size()));
    engine.CloseFiles();
    std::filesystem::remove(path);
}
BENCHMARK(BM_Package);

}  // namespace
