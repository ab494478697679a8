// Shared set-up of the data item tests: fixed marketplace hosts and JSON literals.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Support/Runtime/TestJSON.h"

namespace models_test {

using test_support::json;

// Archives a value and reads it back.
inline Value roundTrip(const Value& v) {
    auto data = NSKeyedArchiver::archivedDataWithRootObject(v);
    EXPECT_TRUE(data.ok()) << (data.ok() ? "" : data.error()->description());
    if (!data.ok()) return {};
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    EXPECT_TRUE(back.ok()) << (back.ok() ? "" : back.error()->description());
    return back.ok() ? *back : Value();
}

// Values a broken or hostile answer may put under any key.
inline std::vector<Value> hostileValues() {
    return {Value::null(),     Value::array(),        Value::dictionary(), Value(""),
            Value("元"),       Value(":;:;::"),       Value("-1"),         Value(1e308),
            Value(-1),         Value(true),           Value(int64_t(9223372036854775807LL)),
            json(R"({"a":[1,{"b":null}]})"), json(R"([{"x":1},"y",null])"), Value("%zz%"), Value("a-b-c")};
}

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Configuration::setOverride("serviceClient.itemSiteHost", Value("item.test"));
        Configuration::setOverride("serviceClient.mobileAuctionSiteHost", Value("a.m.test"));
        Configuration::setOverride("serviceClient.pictureHost", Value("img.test"));
        Configuration::setOverride("serviceClient.shopLogoHost", Value("logo.test"));
        Configuration::setOverride("serviceClient.mobilePictureDomainSuffix", Value(".mpic.test"));
        Configuration::setOverride("serviceClient.pictureURLPattern", Value("http://img0%@.pic.test"));
    }
    void TearDown() override { Configuration::clearOverrides(); }
};

}  // namespace models_test

namespace models_test {

// Fills items of class T from answers that put each hostile value under every property
// (all at once, and one property at a time, plus the extra raw keys) and runs the
// operations on each: nothing may crash.
template <class T, class Operations>
void fillWithHostileAnswers(Operations operations, std::initializer_list<const char*> extraKeys = {}) {
    std::vector<std::string> names = T::staticClass()->propertyOrder;
    for (const char* k : extraKeys) names.push_back(k);
    for (const Value& v : hostileValues()) {
        Dictionary all;
        for (auto& name : names) all.set(name, v);
        auto item = QDModel::modelWithJSON<T>(Value(std::move(all)));
        operations(*item);
        for (auto& name : names) {
            auto one = QDModel::modelWithJSON<T>(Value::dictionary({{name, v}}));
            operations(*one);
        }
    }
}

}  // namespace models_test
