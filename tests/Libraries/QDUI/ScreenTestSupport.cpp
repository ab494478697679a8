/*
 * Registers a login gate under the class name QDXUserAuthorizer that decides nothing itself. Each
 * authorizeWithCompletion call stores its completion, and the VOX::isLoggedIn state at that
 * moment, in two static lists that tests read, run and clear through ScreenTestLoginGate. While a
 * ScreenTestLoginGateMissing is alive, the class is unregistered; its destructor adds the class
 * back.
 */
#include "ScreenTestSupport.h"

#include "Platform/Runtime/ClassRegistryTesting.h"

namespace {

// Stands in for the account part's login gate, under its name.
class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    static void authorizeWithCompletion(std::function<void(bool)> completion) {
        ScreenTestLoginGate::loggedInWhenAsked().push_back(VOX::isLoggedIn());
        ScreenTestLoginGate::completions().push_back(std::move(completion));
    }
};

}  // namespace

QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
}

std::vector<std::function<void(bool)>>& ScreenTestLoginGate::completions() {
    static std::vector<std::function<void(bool)>> list;
    return list;
}

std::vector<bool>& ScreenTestLoginGate::loggedInWhenAsked() {
    static std::vector<bool> list;
    return list;
}

void ScreenTestLoginGate::reset() {
    completions().clear();
    loggedInWhenAsked().clear();
}

ScreenTestLoginGateMissing::ScreenTestLoginGateMissing() {
    ClassRegistryTesting::removeClassNamed(QDXUserAuthorizer::staticClass()->name);
}

ScreenTestLoginGateMissing::~ScreenTestLoginGateMissing() { ClassRegistry::add(QDXUserAuthorizer::staticClass()); }
