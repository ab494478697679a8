// Set-up of the tracker tests: the service-client fixture with a loopback gateway,
// fixed device facts, and helpers that read the records back from the trace files.
#pragma once

#include <atomic>
#include <mutex>

#include "../QDSDKTestSupport.h"
#include "TraceFileReader.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDSEngine.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/CRC16.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIViewController.h"

namespace trace_test {

// A screen with settable page data and manual tracking.
class TrackScreen : public UIViewController, public QDUserTrackPage {
    QD_CLASS(TrackScreen, UIViewController)
public:
    Value data;
    bool manual = false;
    Value dataForUserTrack() const override { return data; }
    bool userTrackManually() const override { return manual; }
};

inline Bytes presetDictionary() {
    auto path = NSBundle::mainBundle()->pathForResourceOfType(QDUserTrack::kDictionaryResource,
                                                               QDUserTrack::kDictionaryResourceType);
    return path ? readFile(*path) : Bytes();
}

// One upload as the loopback server saw it.
struct GatewayCall {
    std::string api;
    std::string method;
    Bytes resources;  // the upload's file part
    std::string resourcesFileName, resourcesType;
};

class UserTrackTest : public qdsdk_test::LoopbackServiceTest {
protected:
    Bytes dictionary;
    std::mutex callsMutex;
    std::vector<GatewayCall> calls;
    std::string answer = R"({"ret":["SUCCESS::ok"],"data":{}})";
    std::shared_ptr<TestGate> gate;  // holds the answers while set

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        Configuration::setOverride("device.hardwareAddress", Value("AA:BB:CC:DD:EE:FF"));
        Reachability::setSimulatedStatus(ReachableViaWiFi);
        dictionary = presetDictionary();
        ASSERT_EQ(dictionary.size(), QDSEngine::kDictionarySize);
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) {
            GatewayCall call;
            call.method = r.method;
            call.api = r.method == "GET" ? r.queryItem("api") : std::string();
            for (auto& part : r.multipartParts()) {
                if (part.name == "api") call.api = part.data;
                if (part.name == "resources") {
                    call.resources.assign(part.data.begin(), part.data.end());
                    call.resourcesFileName = part.fileName;
                    call.resourcesType = part.contentType;
                }
            }
            std::string body;
            std::shared_ptr<TestGate> wait;
            {
                std::lock_guard lock(callsMutex);
                // Only the uploads count (becoming active also asks for the server time).
                if (call.api == QDUserTrack::kUploadMethod) calls.push_back(call);
                body = answer;
                wait = gate;
            }
            auto response = TestHTTPResponse::json(body);
            if (wait) response.waitFor(wait);
            return response;
        });
    }

    void TearDown() override {
        if (gate) gate->open();
        runUntil([] { return !QDUserTrack::uploadInFlight(); });
        Reachability::setSimulatedStatus(std::nullopt);
        LoopbackServiceTest::TearDown();
        server.stop();  // no handler may run once the recorded calls are gone
    }

    size_t callCount() {
        std::lock_guard lock(callsMutex);
        return calls.size();
    }

    GatewayCall lastCall() {
        std::lock_guard lock(callsMutex);
        return calls.empty() ? GatewayCall() : calls.back();
    }

    void setAnswer(std::string body) {
        std::lock_guard lock(callsMutex);
        answer = std::move(body);
    }

    std::string mainPath() { return home.path() + "/Library/usertrack"; }
    std::string backPath() { return mainPath() + ".back"; }

    std::vector<Chunk> chunksIn(const std::string& path) { return parseChunks(readFile(path), dictionary); }

    // Flushes the buffer and answers every record of both trace files (main first).
    std::vector<std::string> flushedRecords() {
        QDUserTrack::addTraceFlushCache(Bytes(), true);
        auto records = recordsOf(chunksIn(mainPath()));
        auto back = recordsOf(chunksIn(backPath()));
        records.insert(records.end(), back.begin(), back.end());
        return records;
    }

    // The records of an uploaded package, after checking its CRC.
    std::vector<std::string> packageRecords(const Bytes& package) {
        EXPECT_GE(package.size(), 4u);
        if (package.size() < 4) return {};
        Bytes file(package.begin() + 4, package.end());
        EXPECT_EQ(bigEndian(package.data()), CRC16::arc(std::span<const uint8_t>(file)));
        return recordsOf(parseChunks(file, dictionary));
    }

    // Fields 3 onwards of a record (page, event, args 1-3, counter): the time varies.
    static std::string tail(const std::string& record) {
        auto f = fields(record);
        std::string out;
        for (size_t i = 2; i < f.size(); ++i) out += (i > 2 ? "||" : "") + f[i];
        return out;
    }

    std::vector<std::string> flushedTails() {
        std::vector<std::string> out;
        for (auto& r : flushedRecords()) out.push_back(tail(r));
        return out;
    }
};

}  // namespace trace_test
