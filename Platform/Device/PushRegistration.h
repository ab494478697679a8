// Stand-in for the system's remote-notification registration. The application
// installs its handlers (it forwards them to its delegate); a registration
// request is answered, on the main run loop, with the token or the failure
// that tests injected, at once when one is waiting or as soon as one is given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

enum UIRemoteNotificationType : uint32_t {
    UIRemoteNotificationTypeNone = 0,
    UIRemoteNotificationTypeBadge = 1,
    UIRemoteNotificationTypeSound = 2,
    UIRemoteNotificationTypeAlert = 4,
};

class PushRegistration {
public:
    using TokenHandler = std::function<void(const Bytes& deviceToken)>;
    using ErrorHandler = std::function<void(const std::shared_ptr<NSError>& error)>;

    static void setHandlers(TokenHandler onToken, ErrorHandler onError);

    static void registerForRemoteNotificationTypes(uint32_t types);
    static void unregisterForRemoteNotifications();
    // The types of the last successful registration (none before one, or after unregistering).
    static uint32_t enabledRemoteNotificationTypes();
    static int registrationRequests();

    // Test script: the answer to the pending or next registration.
    static void injectToken(Bytes token);
    static void injectFailure(std::shared_ptr<NSError> error);
    // Forgets handlers, requests and answers.
    static void reset();
};
