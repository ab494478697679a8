// Fixture of the messaging core tests: a virtual clock, a fresh home, a loopback
// messaging server, a core (IosNet) on an engine of its own, and recorders of
// what reaches the main thread (notifications, notifies, call results).
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "Support/RunLoop/NotificationRecording.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"

// A body without the zero fill of its last DES block (bodies travel encrypted and
// the wire does not carry their true length).
inline std::string unpadded(std::string body) {
    while (!body.empty() && body.back() == '\0') body.pop_back();
    return body;
}

// What reached the main thread, in order: call results and notifies.
class CoreRecorder : public AsyncCallbackBase, public ClientAsyncNotifyServiceBase {
public:
    struct Event {
        std::string kind;  // "success", "fail", "notify"
        uint32_t cmdid = 0;
        std::string request;
        std::string data;  // response body or notify body
        int64_t code = 0;
        std::string domain;
        bool onMainThread = false;
    };
    std::vector<Event> events;
    // Called on the main thread at each notify, before it is recorded.
    std::function<void(const Event&)> onNotify;

    void responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& req, const std::string& rsp) override {
        events.push_back({"success", cmdid, req, unpadded(rsp), 0, "", NSThread::isMainThread()});
    }
    void responseFailForReqParamForError(uint32_t cmdid, const std::string& req,
                                         const std::shared_ptr<NSError>& error) override {
        events.push_back({"fail", cmdid, req, "", error->code(), error->domain(), NSThread::isMainThread()});
    }
    void notifyForParam(uint32_t cmdid, const std::string& param) override {
        Event e{"notify", cmdid, "", unpadded(param), 0, "", NSThread::isMainThread()};
        if (onNotify) onNotify(e);
        events.push_back(e);
    }
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
};

class IMCoreTest : public ::testing::Test, protected NotificationRecording {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    std::unique_ptr<TestIMServer> server;
    std::shared_ptr<INetImpl> engine;
    std::shared_ptr<IosNet> net;
    std::shared_ptr<CoreRecorder> recorder = std::make_shared<CoreRecorder>();
    std::vector<std::shared_ptr<NSObject>> tokens;

    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
        server = std::make_unique<TestIMServer>();
        engine = std::make_shared<INetImpl>();
        net = std::make_shared<IosNet>(engine);
        net->setDevtype(5);
        net->setHealthcheckperiod(10);
        net->setCliVersion("1.1.1_IPHONE_QD");
        net->setAllotSrv(server->allotURL("vovudura_buyer"));
        net->setClientService(recorder);
        for (const char* name : {kIOSNetNotificationLoginIng, kIOSNetNotificationLoginSuccess,
                                 kIOSNetNotificationReLoginSuccess, kIOSNetNotificationLoginFail}) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    notes.emplace_back(n->name(), n->object());
                }));
        }
    }

    void TearDown() override {
        // A login thread waiting for the allot server gets its answer now, and at once
        // for any lookup after this one.
        server->setAllotAnswer(TestHTTPResponse::text(""));
        server->allotServer().releaseStalled();
        net->shutdown();
        net.reset();
        engine.reset();
        main->runUntilIdle();
        for (auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        server.reset();
        Configuration::clearOverrides();
        Clock::setCurrent(nullptr);
    }

    bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
        return main->runUntil(condition, seconds);
    }
    // Moves virtual time and lets the HTTP client look at it.
    void advance(double seconds) {
        clock->advance(seconds);
        HTTPEngine::shared().sync();
    }
    // Moves virtual time in steps until the condition holds (each step first pumps the
    // main loop for at most stepWait real seconds); false when maxSeconds of virtual
    // time passed first.
    bool advanceUntil(const std::function<bool()>& condition, double step, double maxSeconds,
                      double stepWait = 0.05) {
        for (double moved = 0; moved <= maxSeconds; moved += step) {
            if (runUntil(condition, stepWait)) return true;
            advance(step);
        }
        return runUntil(condition, 1);
    }


    void startLogin(std::optional<std::vector<std::string>> servers) {
        net->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
            "vovudura_buyer", std::string("secret-token"), 3, servers, std::nullopt, std::nullopt,
            std::string("client-uuid-1"));
    }
    // logout() waits 0.3 s and 0.2 s of the clock: it runs on a thread of its own
    // while the clock moves.
    void logOut(int type) {
        std::atomic<bool> done{false};
        std::thread user([&] {
            net->logout(type);
            done = true;
        });
        EXPECT_TRUE(advanceUntil([&] { return done.load(); }, 0.1, 5));
        user.join();
    }
    // initNet, a login on the test server, and the success notification.
    void logIn() {
        net->initNet(1);
        startLogin(std::vector<std::string>{server->address()});
        ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 1; }));
    }
};

// A loopback port nobody listens on: connecting to it is refused.
inline uint16_t refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Sockets the process holds.
inline size_t openSocketCount() {
    size_t n = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return 0;
    while (dirent* entry = ::readdir(dir)) {
        char target[256];
        std::string path = std::string("/proc/self/fd/") + entry->d_name;
        ssize_t len = ::readlink(path.c_str(), target, sizeof target - 1);
        if (len > 0 && std::string(target, size_t(len)).rfind("socket:", 0) == 0) ++n;
    }
    ::closedir(dir);
    return n;
}
