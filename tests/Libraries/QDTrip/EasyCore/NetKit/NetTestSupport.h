// Fixture of the HTTP module tests: the framework (with module 10000), a fresh home
// and a loopback server whose answers can be held per request.
#pragma once

#include <map>
#include <mutex>

#include "Libraries/QDTrip/EasyCore/EasyCoreTestSupport.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetActionSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetCommandSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetResourceSlot.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace easytest {

// The text of a data value ("<no data>" for anything else).
inline std::string dataText(const Value& data) {
    auto& bytes = data.dataPtr();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<no data>");
}

class NetTest : public EasyCoreTest {
protected:
    void SetUp() override {
        EasyCoreTest::SetUp();
        // "/held?i=N" answers "rN" once gate N opens.
        server.route("/held", [this](const TestHTTPRequest& r) {
            return TestHTTPResponse::text("r" + r.queryItem("i")).waitFor(gate(r.queryItem("i")));
        });
    }
    void TearDown() override {
        openAllGates();
        server.releaseStalled();
        pumpMainUntil([] {
            return HTTPEngine::shared().activeTransferCount() == 0 && NetworkQueue::sharedQueue()->requestsCount() == 0;
        });
        flushCore();
        pumpMain();
        EasyCoreTest::TearDown();
    }

    std::shared_ptr<TestGate> gate(const std::string& name) {
        std::lock_guard lock(gatesMutex_);
        auto& g = gates_[name];
        if (!g) {
            g = std::make_shared<TestGate>();
            if (allOpen_) g->open();
        }
        return g;
    }
    // Opens every gate, those of requests still to come too.
    void openAllGates() {
        std::lock_guard lock(gatesMutex_);
        allOpen_ = true;
        for (auto& [name, g] : gates_) g->open();
    }

    std::shared_ptr<NetActionSlot> commandSlot() {
        return std::dynamic_pointer_cast<NetActionSlot>(
            core->moduleForID(NetModule::kModuleID)->slotForActionID(NetCommandSlot::kActionID));
    }
    std::shared_ptr<NetResourceSlot> resourceSlot() {
        return std::dynamic_pointer_cast<NetResourceSlot>(
            core->moduleForID(NetModule::kModuleID)->slotForActionID(NetResourceSlot::kActionID));
    }
    // Reads slot state on the module's worker.
    template <class F>
    auto onWorker(F f) {
        decltype(f()) result{};
        onThread(core->getWorkerThread(NetModule::kModuleID), [&] { result = f(); });
        return result;
    }

    std::shared_ptr<EasyAction> command(const std::string& url) {
        auto a = std::make_shared<EasyAction>(NetModule::kModuleID, NetCommandSlot::kActionID);
        a->metaTable().setObjectForKey(url, "url");
        return a;
    }

    TemporaryHome home;
    TestHTTPServer server;

private:
    std::mutex gatesMutex_;
    std::map<std::string, std::shared_ptr<TestGate>> gates_;
    bool allOpen_ = false;
};

}  // namespace easytest
