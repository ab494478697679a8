// The flight core's threads are never stopped: they may still be reading a large answer
// while the program ends and its static destructors run. Everything they reach by a
// process-wide getter must still be usable then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "Platform/Foundation/NSLocale.h"

namespace {

// The getter a late caller uses, set in the child before it ends.
std::function<bool()> lateGetter;

TEST(LateCallersTest, ProcessWideObjectsOfTheFlightCoreOutliveTheStaticDestructors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, std::function<bool()>> getters[] = {
        {"airlines", [] { return QDTripAirLineHelper::getInstance() != nullptr; }},
        {"cities", [] { return QDTripCityHelper::getInstance() != nullptr; }},
        {"certificate types", [] { return QDTripCertificateTypeHelper::getInstance() != nullptr; }},
        {"flight core", [] { return QDTripCore::getInstance() != nullptr; }},
        {"file kit", [] { return FileKit::getInstance() != nullptr; }},
        {"current locale", [] { return NSLocale::currentLocale() != nullptr; }},
    };
    for (const auto& [name, getter] : getters) {
        SCOPED_TRACE(name);
        // A handler registered before the object is made runs after its destructor would:
        // the late caller of a thread still at work while the program ends.
        EXPECT_EXIT(
            {
                lateGetter = getter;
                std::atexit([] { std::_Exit(lateGetter() ? 0 : 2); });
                lateGetter();
                std::exit(1);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace
