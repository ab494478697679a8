// Shared set-up of the order-form tests: JSON literals, node helpers, and a pinned
// time of day, locale and time zone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

namespace order_test {

using test_support::json;

// The node's kind is chosen by QDCreateTradeNodeType::modelWithJSON from the JSON's "type", so
// this can return any node subclass.
inline QDCreateTradeNodePtr node(const std::string& text) { return QDCreateTradeNodeType::modelWithJSON(json(text)); }

template <class T>
std::shared_ptr<T> nodeAs(const std::string& text) {
    // If the node is not of kind T, this records a non-fatal failure naming the JSON and returns
    // null, so callers must check the result before they dereference it.
    auto n = std::dynamic_pointer_cast<T>(node(text));
    EXPECT_TRUE(n) << text;
    return n;
}

// The submitted pairs as compact JSON ("null" when none).
inline std::string submitted(const QDCreateTradeNodeType& n) {
    auto d = n.dictionaryNeedToSubmit();
    // An absent dictionary prints as the text "null", so a test can compare both cases against one
    // string.
    return d ? JSON::write(Value(*d)) : "null";
}

// Bare pointers let EXPECT_EQ compare node lists by identity.
inline std::vector<const QDCreateTradeNodeType*> raw(const QDCreateTradeNodes& nodes) {
    std::vector<const QDCreateTradeNodeType*> out;
    for (auto& n : nodes) out.push_back(n.get());
    return out;
}

// 2013-01-01 00:00:00 UTC, 08:00 in Shanghai.
inline constexpr double kNow = 1356998400.0;
// A plain function, so its address can be passed to NSDateSetClock.
inline double fixedNow() { return kNow; }

class OrderFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        NSDateSetClock(&fixedNow);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    // Clock, zone and locale are process-wide, so they are reset here; otherwise the next test
    // would inherit the pinned values.
    void TearDown() override {
        NSDateSetClock(nullptr);
        NSTimeZone::setDefaultTimeZone(nullptr);
        NSLocale::setCurrentLocaleIdentifier(NSLocale::kDefaultCurrentLocaleIdentifier);
    }
};

}  // namespace order_test
