// Classes register themselves by name when their library is loaded. This program names
// none of the symbols of the classes below, yet finds each by name: a library linked for
// its registrations alone is never dropped, whether the libraries are archives linked
// whole (the application) or shared objects (the test build).
#include <gtest/gtest.h>

#include "Platform/Runtime/NSObject.h"

TEST(Registration, ClassesOfEveryLinkedLibraryAreFoundByName) {
    struct Case {
        const char* className;
        const char* base;
    };
    const Case cases[] = {
        {"UITransitionView", "UIView"},                     // UI kit
        {"KAPICreateTradeRequest", "KAPIRequest"},          // service requests
        {"VOXSearchRequest", "VOXRequest"},                 // open-platform requests
        {"QDXStyleSheet", "StyleSheet"},                    // UI framework
        {"QDNavigationController", "UIViewController"},     // UI framework containers
    };
    for (const Case& c : cases) {
        auto cls = NSClassFromString(c.className);
        ASSERT_NE(cls, nullptr) << c.className;
        auto base = NSClassFromString(c.base);
        ASSERT_NE(base, nullptr) << c.base;
        auto object = NSObjectCreateByName(c.className, base);
        ASSERT_NE(object, nullptr) << c.className;
        EXPECT_TRUE(object->isKindOfClass(base)) << c.className;
    }
}
