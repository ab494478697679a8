// Network reachability as the system asks it. The machine's state is either
// simulated (tests set it) or read from the routing table: a default route
// through a non-loopback interface counts as reachable via Wi-Fi (a tablet
// without a cellular radio), none as not reachable. Host names are never
// looked up; a host is reachable when the machine is.
//
// A started notifier posts kReachabilityChangedNotification (object: the
// monitor) on the main run loop when its status changes: at once for a
// simulated change, otherwise when the main loop's poll (every
// "system.reachabilityPollSeconds") sees the routing table change.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSTimer;

enum NetworkStatus : int { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Reachability : public NSObject {
    QD_CLASS(Reachability, NSObject)
public:
    Reachability() = default;
    ~Reachability() override;

    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
    // "0.0.0.0" is the general internet connection.
    static std::shared_ptr<Reachability> reachabilityWithAddress(const std::string& ipv4Address);
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

    NetworkStatus currentReachabilityStatus() const;
    bool isReachable() const { return currentReachabilityStatus() != NotReachable; }
    bool connectionRequired() const { return false; }
    const std::string& hostName() const { return hostName_; }

    // Starts posting change notifications; YES when started.
    bool startNotifier();
    void stopNotifier();

    // The machine's status for every monitor: simulated when set, else the routing table's.
    static NetworkStatus systemStatus();
    // Fixes the status (nothing: back to the routing table); started notifiers see the change.
    static void setSimulatedStatus(std::optional<NetworkStatus> status);
    // Reads the routing table ("system.routeTablePath", /proc/net/route) now.
    static NetworkStatus routeTableStatus();

private:
    void check();  // on the main loop: posts when the status changed

    std::string hostName_;
    bool localWiFi_ = false;
    bool started_ = false;
    NetworkStatus lastStatus_ = NotReachable;
    std::shared_ptr<NSTimer> poll_;
};
