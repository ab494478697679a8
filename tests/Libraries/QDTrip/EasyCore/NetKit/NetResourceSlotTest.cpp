/*
 * Exercises the network module's resource slot end to end. Each test builds download actions
 * naming a URL, a target file and a ".part" cache file, pushes them through the core and serves
 * them from the loopback server. It then checks the finish or failed events, the files left in the
 * downloads directory and the requests the server saw. Cluster, connection and waiting counts are
 * read on the module's worker thread. Gates hold server answers back, so a test can act while a
 * download is still in flight.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Libraries/QDTrip/EasyCore/NetKit/DownloadConnection.h"
#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "NetTestSupport.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"

using namespace easytest;
namespace fs = std::filesystem;

namespace {

// Adds, over the shared network fixture, a per-test downloads directory and helpers that build
// download actions aimed at it.
class NetResourceSlotTest : public NetTest {
protected:
    // The directory lives under the fixture's fresh home, so each test starts with no targets or
    // cache files in it.
    void SetUp() override {
        NetTest::SetUp();
        dir = path::join(home.path(), "downloads");
        fs::create_directories(dir);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    // Reads the whole file in binary mode; a file that cannot be opened yields an empty string.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The action carries only url, target and cache; tests add keys such as force, head or method
    // before pushing. The cache path is the target's path with ".part" appended, so target "f"
    // caches to downloads/f.part.
    std::shared_ptr<EasyAction> download(const std::string& url, const std::string& target) {
        auto a = std::make_shared<EasyAction>(NetModule::kModuleID, NetResourceSlot::kActionID);
        a->metaTable().setObjectForKey(url, "url");
        a->metaTable().setObjectForKey(at(target), "target");
        a->metaTable().setObjectForKey(at(target + ".part"), "cache");
        return a;
    }
    // The slot's counters are read through onWorker, on the net module's worker thread.
    size_t clusters() { return onWorker([&] { return resourceSlot()->clusterCount(); }); }

    std::string dir;
};

// 36 bytes; the resume test splits them after the first 10.
const std::string kData = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

TEST_F(NetResourceSlotTest, AnExistingTargetFinishesAtOnceUnlessForced) {
    server.route("/file", [](const TestHTTPRequest& r) { return TestHTTPResponse::ranged(r, kData); });
    // Seeds an existing target with stale content and an old modification date.
    std::ofstream(at("f")) << "old";
    ASSERT_TRUE(FileKit::getInstance()->setFileAttributeError(
        at("f"), Value::dictionary({{NSFileModificationDate, Value(Date{1000000000})}})));
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(download(server.url("/file"), "f"), out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    // An existing target without force finishes with no request at all, keeps its content and only
    // has its modification date moved to the present.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(read(at("f")), "old");
    EXPECT_GT(FileKit::getInstance()->getAttributeInFileError(at("f"))[NSFileModificationDate].dateValue().timeIntervalSince1970,
              1000000000 + 1e6)
        << "the file's date is now";

    auto forced = download(server.url("/file"), "f");
    // The force key holds null here, yet the test expects a fresh download to replace the target.
    forced->metaTable().setObjectForKey(Value::null(), "force");
    core->pushEasyActionAsyncFinishFailed(forced, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return out->events.size() == 2; }));
    EXPECT_EQ(out->events[1], "finish");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(read(at("f")), kData);
    // After a completed download the cache file is gone and no cluster is left.
    EXPECT_FALSE(fs::exists(at("f.part")));
    EXPECT_EQ(clusters(), 0u);
}

TEST_F(NetResourceSlotTest, PushesForOneURLShareOneDownloadAndAnAddressWithBlanksIsEscaped) {
    // The route is registered under the escaped path, so the server only answers if the blank in
    // the pushed URL is sent as %20.
    server.route("/files/a%20b.txt", [this](auto&) { return TestHTTPResponse::text(kData).waitFor(gate("ab")); });
    auto first = download(server.url("/files/a b.txt"), "first");
    auto second = download(server.url("/files/a b.txt"), "second");
    first->metaTable().setObjectForKey(Value::dictionary({{"X-Trip", "dl"}}), "head");
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(first, out.finish(), out.failed());
    // The second push is made only after the first request has reached the server, so it has to
    // join the running download instead of starting its own.
    ASSERT_TRUE(pumpMainUntil([&] { return server.requestCount() == 1; }));
    core->pushEasyActionAsyncFinishFailed(second, out.finish(), out.failed());
    // Lets the worker take the second push before the cluster count is read; a count of one means
    // both pushes share the download.
    flushCore();
    EXPECT_EQ(clusters(), 1u);
    gate("ab")->open();
    ASSERT_TRUE(pumpMainUntil([&] { return out->events.size() == 2; }));
    EXPECT_EQ(out->events, (std::vector<std::string>{"finish", "finish"}));
    // Both result tables report the escaped URL, not the one that was pushed.
    EXPECT_EQ(out->tables[0]["url"], Value(server.url("/files/a%20b.txt")));
    EXPECT_EQ(out->tables[1]["url"], Value(server.url("/files/a%20b.txt")));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().method, "GET");
    // The head dictionary of the first push ends up as a request header of the shared download.
    EXPECT_EQ(server.lastRequest().header("X-Trip"), "dl");
    EXPECT_EQ(read(at("first")), kData) << "the first push's target";
    EXPECT_FALSE(fs::exists(at("second"))) << "a joining push waits for the cluster's download";
    EXPECT_EQ(clusters(), 0u);
}

TEST_F(NetResourceSlotTest, AnInterruptedDownloadResumesFromItsCacheFile) {
    server.route("/file", [](const TestHTTPRequest& r) { return TestHTTPResponse::ranged(r, kData); });
    // A cache holding the first 10 of the 36 bytes, "0123456789".
    std::ofstream(at("f.part")) << kData.substr(0, 10);
    auto action = download(server.url("/file"), "f");
    action->metaTable().setObjectForKey("POST", "method");
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    // Resuming asks only for the rest: 10 cached bytes give "bytes=10-", the ranged route sends
    // bytes 10 to 35, and these appended to the cache make the full 36.
    EXPECT_EQ(server.lastRequest().header("Range"), "bytes=10-");
    EXPECT_EQ(server.lastRequest().method, "POST");
    // The method key changes the verb, but no body is sent.
    EXPECT_EQ(server.lastRequest().body, "");
    EXPECT_EQ(read(at("f")), kData);
    EXPECT_FALSE(fs::exists(at("f.part")));
}

// Each of three failing paths is pushed twice with the same URL and target, so both actions join
// one cluster.
TEST_F(NetResourceSlotTest, AFailingOrOversizedDownloadIsTriedEightTimesThenEveryActionOfItsClusterFails) {
    server.route("/drop", [](auto&) { return TestHTTPResponse::closeConnection(); });
    server.route("/missing", [](auto&) { return TestHTTPResponse::text("no such file", 404); });
    // The slot's files are small: one past its cap is refused like a failure.
    const std::string huge(DownloadConnection::kMaxDownloadBytes + 1, 'h');
    server.route("/huge", [&](auto&) { return TestHTTPResponse::bytes(huge); });
    for (const char* path : {"/drop", "/missing", "/huge"}) {
        SCOPED_TRACE(path);
        server.clearRequests();
        // A stale target is written each round; without force a push would finish at once, so both
        // actions set force to make the download happen.
        std::ofstream(at("t")) << "stale";
        auto a = download(server.url(path), "t");
        auto b = download(server.url(path), "t");
        a->metaTable().setObjectForKey(1, "force");
        b->metaTable().setObjectForKey(1, "force");
        Outcomes out;
        core->pushEasyActionAsyncFinishFailed(a, out.finish(), out.failed());
        core->pushEasyActionAsyncFinishFailed(b, out.finish(), out.failed());
        ASSERT_TRUE(pumpMainUntil([&] { return out->events.size() == 2; }));
        EXPECT_EQ(out->events, (std::vector<std::string>{"failed", "failed"}));
        // Eight requests for the pair of actions: the shared download is tried eight times in all,
        // not eight times per action.
        EXPECT_EQ(server.requestCount(), 8u);
        EXPECT_FALSE(fs::exists(at("t"))) << "a failed download leaves no target, an error page included";
        if (std::string(path) == "/huge") EXPECT_FALSE(fs::exists(at("t.part"))) << "nor the part past the cap";
        // The failure leaves no cluster behind.
        EXPECT_EQ(clusters(), 0u);
    }
}

// Three downloads: kept and dropped share /shared, while alone has /alone to itself. The cancelled
// outcomes collect events for the two actions that get cancelled.
TEST_F(NetResourceSlotTest, CancellingOneActionOfAClusterLetsTheOtherFinishAndCancellingTheLastStopsTheDownload) {
    server.route("/shared", [this](auto&) { return TestHTTPResponse::text(kData).waitFor(gate("shared")); });
    server.route("/alone", [this](auto&) { return TestHTTPResponse::text(kData).waitFor(gate("alone")); });
    auto kept = download(server.url("/shared"), "kept");
    auto dropped = download(server.url("/shared"), "dropped");
    auto alone = download(server.url("/alone"), "alone");
    Outcomes out, cancelled;
    core->pushEasyActionAsyncFinishFailed(kept, out.finish(), out.failed());
    core->pushEasyActionAsyncFinishFailed(dropped, cancelled.finish(), cancelled.failed());
    core->pushEasyActionAsyncFinishFailed(alone, cancelled.finish(), cancelled.failed());
    // Two requests, one per URL, show both downloads running before anything is cancelled.
    ASSERT_TRUE(pumpMainUntil([&] { return server.requestCount() == 2; }));
    core->cancelEasyActionAsync(dropped);
    core->cancelEasyActionAsync(alone);
    flushCore();
    // Cancelling dropped leaves its cluster alive for kept. Cancelling alone, the only member of
    // its cluster, removes that cluster and its connection, leaving one of each.
    EXPECT_EQ(clusters(), 1u);
    EXPECT_EQ(onWorker([&] { return resourceSlot()->connectionCount(); }), 1u);
    openAllGates();
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    // Waits for the engine to have no transfers, then lets the core and main loop settle, so any
    // late event for a cancelled action would have arrived before the checks.
    ASSERT_TRUE(pumpMainUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    flushCore();
    pumpMain();
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    // The cancelled actions get neither finish nor failed.
    EXPECT_TRUE(cancelled->events.empty());
    EXPECT_EQ(read(at("kept")), kData);
    EXPECT_FALSE(fs::exists(at("alone"))) << "the stopped download wrote nothing";
    EXPECT_EQ(clusters(), 0u);
}

// Nine distinct URLs on the fixture's held route, each answer held behind gate i.
TEST_F(NetResourceSlotTest, EightDownloadsRunAtOnce) {
    Outcomes out;
    for (int i = 0; i < 9; ++i)
        core->pushEasyActionAsyncFinishFailed(download(server.url("/held?i=" + std::to_string(i)), "d" + std::to_string(i)),
                                              out.finish(), out.failed());
    flushCore();
    // With every answer held, eight downloads run on connections and the ninth waits.
    EXPECT_EQ(onWorker([&] { return resourceSlot()->connectionCount(); }), 8u);
    EXPECT_EQ(onWorker([&] { return resourceSlot()->waitingCount(); }), 1u);
    openAllGates();
    ASSERT_TRUE(pumpMainUntil([&] { return out->events.size() == 9; }));
    // Once the gates open the ninth runs too, and each target holds its own answer "rN".
    for (int i = 0; i < 9; ++i) EXPECT_EQ(read(at("d" + std::to_string(i))), "r" + std::to_string(i));
}
