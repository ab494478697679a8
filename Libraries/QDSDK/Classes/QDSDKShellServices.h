// The services of the application shell that the service client calls: usage
// tracking, the push center's device id, the device identifier and the device-id
// fetch, the push registration's user, and the silent re-login of the session. The shell stands above this
// library, so it installs them here at start-up; until it does, each one answers
// as a device without that service would (nothing tracked, no device id, no
// re-login).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSError;

// How a silent re-login ended: it renewed the session; it renewed nothing for good (the
// gateway refused it, or nothing was stored to log in with: the person has been told of
// the lapse); or it failed on the way (offline, a time-out, an answer that could not be
// read), the stored login kept for the next attempt, with that failure.
struct SessionRenewal {
    enum Outcome { Renewed, Refused, FailedOnTheWay };
    Outcome outcome = Refused;
    std::shared_ptr<NSError> error;  // FailedOnTheWay: what failed

    SessionRenewal() = default;
    // YES: renewed; NO: refused.
    SessionRenewal(bool renewed) : outcome(renewed ? Renewed : Refused) {}  // NOLINT(google-explicit-constructor)
    SessionRenewal(Outcome o, std::shared_ptr<NSError> e = nullptr) : outcome(o), error(std::move(e)) {}
    bool renewed() const { return outcome == Renewed; }
    bool failedOnTheWay() const { return outcome == FailedOnTheWay; }
};

class QDSDKShellServices {
public:
    // Usage tracking: the channel of later trace records (nullopt clears it).
    using ChannelHandler = std::function<void(const std::optional<std::string>&)>;
    // Usage tracking: the account now logged in ("" when logged out).
    using AccountHandler = std::function<void(const std::string&)>;
    // A stored identifier, or nullopt.
    using IdentifierSource = std::function<std::optional<std::string>()>;
    using Action = std::function<void()>;
    // The push center's device update for a user name (nullopt: no stored user).
    using PushDeviceUpdater = std::function<void(const std::optional<std::string>&)>;
    // Told once when a silent re-login has ended, with how it ended.
    using RenewalHandler = std::function<void(const SessionRenewal&)>;
    // A silent re-login that tells its end to the handler it is given.
    using SessionRenewer = std::function<void(RenewalHandler)>;

    static void setTrackingChannelHandler(ChannelHandler handler);
    static void setUserAccountHandler(AccountHandler handler);
    // The push center's stored device id (sent only when it has 40 characters).
    static void setPushDeviceIdSource(IdentifierSource source);
    // The device's unique global identifier (40 hexadecimal characters), or nullopt.
    static void setGlobalDeviceIdentifierSource(IdentifierSource source);
    // Asks the gateway for a device id (the device-id request of the shell).
    static void setDeviceIdFetcher(Action fetcher);
    // The session's silent re-login, started when a call reports an expired session. One
    // that tells no end counts as a re-login that renewed nothing (refused).
    static void setSessionReactivator(SessionRenewer renewer);
    static void setSessionReactivator(Action reactivator);
    // Registers the device for pushes to the user (called after every login and logout).
    static void setPushDeviceUpdater(PushDeviceUpdater updater);
    // Forgets every installed service (tests).
    static void reset();

    // Calls made by the service client.
    static void trackingChannelChanged(const std::optional<std::string>& channel);
    static void userAccountChanged(const std::string& account);
    static std::optional<std::string> pushDeviceId();
    static std::optional<std::string> globalDeviceIdentifier();
    static void fetchDeviceId();
    // YES when a re-login was started (a reactivator is installed). The handler, when given,
    // is told the re-login's end (at once refused without a reactivator).
    static bool reactivateSession(RenewalHandler renewed = {});
    static void updatePushDevice(const std::optional<std::string>& userName);
};
