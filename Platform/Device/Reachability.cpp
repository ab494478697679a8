/*
 * Answers network status for every monitor from one shared source: a simulated status when set,
 * else a scan of the routing table. Started monitors are listed weakly in a shared registry, and
 * each polls from a repeating main-loop timer; a simulated change posts a check for every listed
 * monitor. check compares with the last status seen and posts the change notification only on a
 * difference.
 */
#include "Reachability.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(Reachability, b) {
    b.readonlyProperty("hostName", &Reachability::hostName);
}

namespace {

struct Shared {
    std::mutex mutex;
    std::optional<NetworkStatus> simulated;
    // Weak, so a released monitor drops out instead of being kept alive; expired entries are
    // pruned on start and stop.
    std::vector<std::weak_ptr<Reachability>> started;
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

Reachability::~Reachability() {
    if (poll_) poll_->invalidate();
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
    auto r = std::make_shared<Reachability>();
    r->hostName_ = hostName;
    return r;
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const std::string&) {
    return std::make_shared<Reachability>();
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() { return std::make_shared<Reachability>(); }

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
    auto r = std::make_shared<Reachability>();
    r->localWiFi_ = true;
    return r;
}

NetworkStatus Reachability::routeTableStatus() {
    std::ifstream in(Configuration::stringForKeyPath("system.routeTablePath", "/proc/net/route"));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // Columns are interface, destination, gateway and flags, split on white space; flags are
        // hex, so "0003" reads as 3 and passes the lowest-bit test.
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // A destination of 00000000 is the default route, counted only off the loopback interface.
        if (iface != "lo" && destination == "00000000" && (f & 0x1)) return ReachableViaWiFi;
    }
    return NotReachable;
}

NetworkStatus Reachability::systemStatus() {
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        if (s.simulated) return *s.simulated;
    }
    return routeTableStatus();
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    NetworkStatus s = systemStatus();
    // The local Wi-Fi link answers only for Wi-Fi.
    if (localWiFi_ && s != ReachableViaWiFi) return NotReachable;
    return s;
}

bool Reachability::startNotifier() {
    if (started_) return true;
    started_ = true;
    // Taken before any poll, so only a later difference posts.
    lastStatus_ = currentReachabilityStatus();
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        std::erase_if(s.started, [](const auto& w) { return w.expired(); });
        s.started.push_back(weakSelf<Reachability>());
    }
    double interval = Configuration::doubleForKeyPath("system.reachabilityPollSeconds", 2.0);
    // An interval of zero or less sets no timer; such a monitor hears only simulated changes.
    if (interval > 0) {
        std::weak_ptr<Reachability> weak = weakSelf<Reachability>();
        // The timer holds the monitor weakly, and the destructor invalidates it.
        poll_ = NSTimer::timerWithTimeInterval(interval, true, [weak](const std::shared_ptr<NSTimer>&) {
            if (auto self = weak.lock()) self->check();
        });
        NSRunLoop::mainRunLoop()->addTimer(poll_);
    }
    return true;
}

void Reachability::stopNotifier() {
    started_ = false;
    if (poll_) poll_->invalidate();
    poll_.reset();
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.started, [this](const auto& w) {
        auto p = w.lock();
        return !p || p.get() == this;
    });
}

void Reachability::check() {
    // Checks posted before stopNotifier still arrive; this makes them do nothing.
    if (!started_) return;
    NetworkStatus now = currentReachabilityStatus();
    if (now == lastStatus_) return;
    lastStatus_ = now;
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kReachabilityChangedNotification,
                                                                              Value(self<Reachability>()), {});
}

void Reachability::setSimulatedStatus(std::optional<NetworkStatus> status) {
    // Strong references are gathered under the lock and the checks posted after releasing it; each
    // check recomputes the status, so a monitor whose status did not change stays silent.
    std::vector<std::shared_ptr<Reachability>> monitors;
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        s.simulated = status;
        for (auto& w : s.started)
            if (auto p = w.lock()) monitors.push_back(std::move(p));
    }
    for (auto& m : monitors) {
        std::weak_ptr<Reachability> weak = m;
        NSRunLoop::mainRunLoop()->post([weak] {
            if (auto self = weak.lock()) self->check();
        });
    }
}
