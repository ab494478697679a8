/*
 * Keeps the shell's installed callbacks in one process-wide record guarded by a single mutex. Each
 * setter replaces its slot under the lock. Each call-through copies its slot under the lock and
 * runs the copy after releasing it, so an empty slot falls back to a default: nothing done,
 * nullopt, or a refused renewal. The Action form of setSessionReactivator wraps a plain action
 * into a SessionRenewer.
 */
#include "QDSDKShellServices.h"

#include <mutex>

namespace {

struct Services {
    std::mutex mutex;
    QDSDKShellServices::ChannelHandler channel;
    QDSDKShellServices::AccountHandler account;
    QDSDKShellServices::IdentifierSource pushDeviceId;
    QDSDKShellServices::IdentifierSource deviceIdentifier;
    QDSDKShellServices::Action fetchDeviceId;
    QDSDKShellServices::SessionRenewer reactivate;
    QDSDKShellServices::PushDeviceUpdater pushUpdate;
};

// A function-local static is built on first use, so a setter run from another file's static
// initialisation still finds the record constructed.
Services& services() {
    static Services s;
    return s;
}

// A copy taken under the lock, called without it (the services may call back in).
template <class F>
F get(F Services::*member) {
    Services& s = services();
    std::lock_guard lock(s.mutex);
    // A copy of the std::function is returned, so a setter replacing the slot while the copy runs
    // does not destroy the callable in use.
    return s.*member;
}

template <class F>
void put(F Services::*member, F value) {
    Services& s = services();
    std::lock_guard lock(s.mutex);
    s.*member = std::move(value);
}

}  // namespace

void QDSDKShellServices::setTrackingChannelHandler(ChannelHandler handler) { put(&Services::channel, std::move(handler)); }
void QDSDKShellServices::setUserAccountHandler(AccountHandler handler) { put(&Services::account, std::move(handler)); }
void QDSDKShellServices::setPushDeviceIdSource(IdentifierSource source) { put(&Services::pushDeviceId, std::move(source)); }
void QDSDKShellServices::setGlobalDeviceIdentifierSource(IdentifierSource source) {
    put(&Services::deviceIdentifier, std::move(source));
}
void QDSDKShellServices::setDeviceIdFetcher(Action fetcher) { put(&Services::fetchDeviceId, std::move(fetcher)); }
void QDSDKShellServices::setSessionReactivator(SessionRenewer renewer) { put(&Services::reactivate, std::move(renewer)); }

void QDSDKShellServices::setSessionReactivator(Action reactivator) {
    // An empty action clears the slot instead of being wrapped, because a wrapper is never empty
    // and would make reactivateSession report a started re-login.
    if (!reactivator) {
        put(&Services::reactivate, SessionRenewer());
        return;
    }
    // The wrapper runs the action, then tells the handler false, which SessionRenewal(bool) turns
    // into Refused. This keeps the rule that a reactivator telling no end counts as refused. The
    // end is told right after the action returns, whatever the action started.
    setSessionReactivator([reactivator = std::move(reactivator)](RenewalHandler renewed) {
        reactivator();
        if (renewed) renewed(false);
    });
}

void QDSDKShellServices::setPushDeviceUpdater(PushDeviceUpdater updater) {
    put(&Services::pushUpdate, std::move(updater));
}

// With every slot emptied, each call below takes its default path again.
void QDSDKShellServices::reset() {
    put(&Services::channel, ChannelHandler());
    put(&Services::account, AccountHandler());
    put(&Services::pushDeviceId, IdentifierSource());
    put(&Services::deviceIdentifier, IdentifierSource());
    put(&Services::fetchDeviceId, Action());
    put(&Services::reactivate, SessionRenewer());
    put(&Services::pushUpdate, PushDeviceUpdater());
}

void QDSDKShellServices::trackingChannelChanged(const std::optional<std::string>& channel) {
    if (auto f = get(&Services::channel)) f(channel);
}

void QDSDKShellServices::userAccountChanged(const std::string& account) {
    if (auto f = get(&Services::account)) f(account);
}

std::optional<std::string> QDSDKShellServices::pushDeviceId() {
    auto f = get(&Services::pushDeviceId);
    // Without a source, nullopt is the answer; with one, its answer is passed through unchanged.
    return f ? f() : std::nullopt;
}

std::optional<std::string> QDSDKShellServices::globalDeviceIdentifier() {
    auto f = get(&Services::deviceIdentifier);
    return f ? f() : std::nullopt;
}

void QDSDKShellServices::fetchDeviceId() {
    if (auto f = get(&Services::fetchDeviceId)) f();
}

bool QDSDKShellServices::reactivateSession(RenewalHandler renewed) {
    auto f = get(&Services::reactivate);
    // With no reactivator, the handler is told Refused at once and false is returned. With one,
    // the handler is moved into the renewer, which then owns telling it, and true is returned.
    if (!f) {
        if (renewed) renewed(false);
        return false;
    }
    f(std::move(renewed));
    return true;
}

void QDSDKShellServices::updatePushDevice(const std::optional<std::string>& userName) {
    if (auto f = get(&Services::pushUpdate)) f(userName);
}
