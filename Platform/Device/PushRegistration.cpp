/*
 * Keeps the registration's whole state in one process-wide record behind a mutex. A request leaves
 * its types pending, and answerLocked pairs it with an injected token or failure, whichever
 * arrives second, posting the handler call to the main run loop. Handlers are looked up when that
 * call runs, and the enabled types change only when a token answer runs.
 */
#include "PushRegistration.h"

#include <mutex>
#include <optional>
#include <utility>

#include "Platform/RunLoop/NSRunLoop.h"

namespace {

struct State {
    std::mutex mutex;
    PushRegistration::TokenHandler onToken;
    PushRegistration::ErrorHandler onError;
    // Types of the request still waiting for an answer; a second request before the answer
    // replaces them.
    std::optional<uint32_t> pendingTypes;
    uint32_t enabled = 0;
    int requests = 0;
    // Kept after answering, so each later request is answered at once; an error serves one answer
    // only.
    std::optional<Bytes> token;
    std::shared_ptr<NSError> error;
};

State& state() {
    static State s;
    return s;
}

// Answers the pending request when an answer is there. Called with the lock held.
void answerLocked(State& s) {
    if (!s.pendingTypes || (!s.token && !s.error)) return;
    uint32_t types = *s.pendingTypes;
    s.pendingTypes.reset();
    // A waiting failure wins over a kept token: with a token injected, then a failure, the next
    // request gets the failure and the one after it the token.
    if (s.error) {
        auto error = std::exchange(s.error, nullptr);
        NSRunLoop::mainRunLoop()->post([error] {
            // Copied under the lock and called after releasing it, so the handler may call back
            // into PushRegistration without blocking on the mutex.
            PushRegistration::ErrorHandler handler;
            {
                std::lock_guard lock(state().mutex);
                handler = state().onError;
            }
            if (handler) handler(error);
        });
        return;
    }
    Bytes token = *s.token;  // the device keeps its token for later registrations
    NSRunLoop::mainRunLoop()->post([token, types] {
        PushRegistration::TokenHandler handler;
        {
            std::lock_guard lock(state().mutex);
            state().enabled = types;
            handler = state().onToken;
        }
        if (handler) handler(token);
    });
}

}  // namespace

void PushRegistration::setHandlers(TokenHandler onToken, ErrorHandler onError) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.onToken = std::move(onToken);
    s.onError = std::move(onError);
}

void PushRegistration::registerForRemoteNotificationTypes(uint32_t types) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ++s.requests;
    s.pendingTypes = types;
    answerLocked(s);
}

void PushRegistration::unregisterForRemoteNotifications() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = 0;
    s.pendingTypes.reset();
}

uint32_t PushRegistration::enabledRemoteNotificationTypes() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

int PushRegistration::registrationRequests() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.requests;
}

void PushRegistration::injectToken(Bytes token) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.token = std::move(token);
    s.error.reset();
    answerLocked(s);
}

void PushRegistration::injectFailure(std::shared_ptr<NSError> error) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.error = std::move(error);
    answerLocked(s);
}

void PushRegistration::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.onToken = nullptr;
    s.onError = nullptr;
    s.pendingTypes.reset();
    s.enabled = 0;
    s.requests = 0;
    s.token.reset();
    s.error.reset();
}
