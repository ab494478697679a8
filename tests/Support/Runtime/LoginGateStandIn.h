// The account part's login gate as parts that reach it by name see it: a class registered
// as "QDXUserAuthorizer" with the class selector "authorizeWithCompletion:", which keeps
// every completion it is given for the test to call. Header only, with its registration:
// include it in one source file of a test program (include "Support/Runtime/LoginGateStandIn.h").
#pragma once

#include <functional>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Runtime.h"

class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    static std::vector<std::function<void(bool)>>& completions() {
        static std::vector<std::function<void(bool)>> list;
        return list;
    }
    static void authorizeWithCompletion(std::function<void(bool)> completion) {
        completions().push_back(std::move(completion));
    }
};

QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
}
