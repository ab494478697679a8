// Fixture of the network tests: a virtual clock, a fresh home, a clean cookie store
// and a loopback server; helpers to run the main loop until requests have reported.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

// A loopback port on which nothing listens: bound, never listening, so connecting is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    uint16_t port() const { return port_; }

private:
    int fd_;
    uint16_t port_;
};

// Records what a request reported, and on which thread.
class RequestDelegate : public NSObject {
    QD_CLASS(RequestDelegate, NSObject)
public:
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    std::shared_ptr<HTTPRequest> last;

    void requestStarted(std::shared_ptr<HTTPRequest> r) { note("started", r); }
    void requestFinished(std::shared_ptr<HTTPRequest> r) { note("finished", r); }
    void requestFailed(std::shared_ptr<HTTPRequest> r) { note("failed", r); }
    void customDone(std::shared_ptr<HTTPRequest> r) { note("customDone", r); }

    bool ended() const {
        for (const auto& c : calls)
            if (c != "started") return true;
        return false;
    }

private:
    void note(const char* what, std::shared_ptr<HTTPRequest> r) {
        calls.push_back(what);
        threads.push_back(std::this_thread::get_id());
        last = std::move(r);
    }
};

class NetworkTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    TestHTTPServer server;

    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    }
    void TearDown() override {
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        main->runUntilIdle();
        HTTPEngine::shared().removeAdditionalTrustedCertificates();
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        Clock::setCurrent(nullptr);
    }

    std::shared_ptr<NSURL> url(const std::string& pathAndQuery) { return NSURL::URLWithString(server.url(pathAndQuery)); }

    // Runs the main loop until the condition holds (bounded real time).
    bool runUntil(const std::function<bool()>& condition, double seconds = 10) { return main->runUntil(condition, seconds); }

    // Moves virtual time and lets the engine look at it.
    void advance(double seconds) {
        clock->advance(seconds);
        HTTPEngine::shared().sync();
    }
};
