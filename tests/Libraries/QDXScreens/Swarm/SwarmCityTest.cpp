// The group-buying city: the locator with scripted fixes and placemarks, the city list
// models against the loopback server, and the helper's recent cities and letter groups.
#include "SwarmTestSupport.h"

#include <fstream>
#include <iterator>

#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCityHelper.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCityModel.h"
#include "Platform/Device/CLLocationManager.h"
#include "Platform/Device/MKReverseGeocoder.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace swarm_test;

namespace {

// The user's own languages, stored in SetUp; every test expects to read this value back under the
// languages key whenever no geocoding is in progress.
const Value kUserLanguages = Value::array({"en", "fr"});
// The value the languages key holds while a geocoder query is outstanding, as checked right after
// fixTaken and before the loop is drained.
const Value kGeocodingLanguages = Value::array({"zh-Hans"});

// A screen that follows a locator.
struct LocatorScreen : QDLocationUtilityDelegate {
    // Every city reported, in order; the tests compare the whole vector, so a repeated or late
    // report shows up as an extra entry.
    std::vector<std::string> cities;
    std::vector<std::shared_ptr<NSError>> errors;
    // Counted apart from errors because a denial reports a null error, which still has to count as
    // one failure.
    size_t failures = 0;
    void locationCityDidChanged(const std::string& city) override { cities.push_back(city); }
    void locationFailedWithError(const std::shared_ptr<NSError>& error) override {
        ++failures;
        errors.push_back(error);
    }
};

// Each test starts with both simulators reset, location access granted and the user languages
// stored, so locators start in a known state.
class SwarmCity : public SwarmServerTest {
protected:
    std::shared_ptr<NSUserDefaults> defaults;
    // Tests swap in a fresh screen per case; locator() passes whichever screen is current, so the
    // swap has to come before locator() is called.
    std::shared_ptr<LocatorScreen> screen = std::make_shared<LocatorScreen>();

    void SetUp() override {
        SwarmServerTest::SetUp();
        LocationSimulator::reset();
        GeocoderSimulator::reset();
        // Granted before any locator starts, so startLocationCity does not report a denial
        // straight away.
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
        defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObjectForKey(kUserLanguages, QDLocationUtility::kLanguagesKey);
    }

    void TearDown() override {
        // Drains queued callbacks first, so geocoder answers still pending from the test are
        // delivered before the simulators are cleared.
        main->runUntilIdle();
        LocationSimulator::reset();
        GeocoderSimulator::reset();
        SwarmServerTest::TearDown();
    }

    // Reads the shared key that the locator swaps while it geocodes and restores afterwards.
    Value languages() { return defaults->objectForKey(QDLocationUtility::kLanguagesKey); }

    // Each call makes a new locator that is already started and wired to the current screen;
    // callers must keep the pointer, since releasing it ends its work.
    std::shared_ptr<QDLocationUtility> locator() {
        auto made = std::make_shared<QDLocationUtility>();
        made->setDelegate(screen);
        made->startLocationCity();
        return made;
    }

    // Delivers a fix and runs the loop until the locator has taken it (the geocoder's
    // answer is still queued then).
    bool fixTaken(const std::shared_ptr<QDLocationUtility>& made, CLLocationCoordinate2D at = {30.25, 120.166667}) {
        LocationSimulator::deliverLocation(at);
        // The wait stops once haveResponded is true, before the queued geocoder answer runs, so
        // callers can still see the swapped languages.
        return runUntil([&] { return made->haveResponded(); });
    }

};

}  // namespace

// ------------------------------------------------------------------ locator

TEST_F(SwarmCity, PlacemarksGiveTheCityNameWithoutItsSuffix) {
    // One case per placemark: the address the geocoder returns, the city the user chose earlier,
    // the cities the screen is told, and what the GPS city key holds afterwards.
    struct Case {
        std::string name;
        Value address;
        std::optional<std::string> userCity;
        std::vector<std::string> told;
        std::optional<std::string> gpsCity;
    };
    // Traced: "杭州市" loses its trailing 市 to become 杭州; with no City, State 浙江省 gives 浙江; an empty
    // City does not fall back to State, so nothing is told and 旧城 stays; a result equal to the
    // user's 杭州 is stored but not told; "Hangzhou" passes unchanged.
    const std::vector<Case> cases = {
        {"city", Value::dictionary({{"City", "杭州市"}, {"State", "浙江省"}}), std::nullopt, {"杭州"}, "杭州"},
        {"state only", Value::dictionary({{"State", "浙江省"}, {"Country", "中国"}}), "杭州", {"浙江"}, "浙江"},
        {"neither", Value::dictionary({{"Country", "中国"}}), std::nullopt, {}, "旧城"},
        {"empty city", Value::dictionary({{"City", ""}, {"State", "浙江省"}}), std::nullopt, {}, "旧城"},
        {"the user's city", Value::dictionary({{"City", "杭州市"}}), "杭州", {}, "杭州"},
        {"no suffix", Value::dictionary({{"City", "Hangzhou"}}), std::nullopt, {"Hangzhou"}, "Hangzhou"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen = std::make_shared<LocatorScreen>();
        // Seeds the previous GPS city so cases that yield no name can show it is kept rather than
        // cleared.
        defaults->setObjectForKey(Value("旧城"), QDLocationUtility::kGPSCityKey);
        QDLocationUtility::updateUserDefaultCity(c.userCity);
        GeocoderSimulator::setAnswer(c.address);

        auto made = locator();
        // Before any location arrives, gpsCity reads the stored value and currentCity the user's
        // own choice.
        EXPECT_EQ(made->gpsCity(), "旧城");
        EXPECT_EQ(made->currentCity(), c.userCity);
        ASSERT_TRUE(fixTaken(made));
        EXPECT_TRUE(made->locationFinished());
        // While geocoding, the key holds the geocoding list and systemLanguages keeps the user's
        // list, which is what gets restored afterwards.
        EXPECT_EQ(languages(), kGeocodingLanguages);  // while the geocoder works
        EXPECT_EQ(made->systemLanguages(), kUserLanguages);
        main->runUntilIdle();

        EXPECT_EQ(languages(), kUserLanguages);
        EXPECT_EQ(screen->cities, c.told);
        EXPECT_EQ(screen->failures, 0u);
        EXPECT_EQ(defaults->stringForKey(QDLocationUtility::kGPSCityKey), c.gpsCity);
        // The located city never overwrites the user's own city, in every case.
        EXPECT_EQ(QDLocationUtility::userDefaultCity(), c.userCity);
    }
}

// After the first answer, later positions, errors and a denial all change nothing.
TEST_F(SwarmCity, OnlyTheFirstAnswerCounts) {
    GeocoderSimulator::setAnswer(Value::dictionary({{"City", "上海市"}}));
    auto made = locator();
    // The locator sets these on its location manager when it starts, before any position is
    // delivered.
    EXPECT_EQ(made->locationManager()->desiredAccuracy, 3000);
    EXPECT_EQ(made->locationManager()->distanceFilter, 500);
    ASSERT_TRUE(fixTaken(made));
    main->runUntilIdle();
    EXPECT_EQ(screen->cities, std::vector<std::string>{"上海"});

    // Each of these would otherwise produce a second city or a failure; since the manager has
    // stopped updating, none reaches the screen and the geocoder is asked only once.
    LocationSimulator::deliverLocation({39.9, 116.4});
    LocationSimulator::deliverError(kCLErrorNetwork);
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    main->runUntilIdle();
    EXPECT_EQ(screen->cities, std::vector<std::string>{"上海"});
    EXPECT_EQ(screen->failures, 0u);
    EXPECT_EQ(GeocoderSimulator::queryCount(), 1);
    EXPECT_FALSE(made->locationManager()->isUpdating());

    // The fix is tracked as event 1005: longitude, then latitude, written with "%f".
    size_t tracked = 0;
    // Fields used: 2 the page, 3 the event id, 4 and 5 the coordinates, 6 a dash; 30.25 is written
    // as "30.250000", with six decimals.
    for (auto& record : trackedRecords(home.path())) {
        auto f = trace_test::fields(record);
        // Short records and other events are skipped, so the count below covers only the position
        // event.
        if (f.size() < 7 || f[3] != "1005") continue;
        ++tracked;
        EXPECT_EQ(f[2], "Page_QDLocationUtility");
        EXPECT_EQ(f[4], "120.166667");
        EXPECT_EQ(f[5], "30.250000");
        EXPECT_EQ(f[6], "-");
    }
    EXPECT_EQ(tracked, 1u);
}

TEST_F(SwarmCity, FailuresReachTheDelegateOnce) {
    // Each case is one way the location step can fail, and whether the delegate should get a null
    // error.
    struct Case {
        std::string name;
        std::function<void()> fail;
        bool nilError;
    };
    const std::vector<Case> cases = {
        {"denied", [] { LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied); }, true},
        {"location error", [] { LocationSimulator::deliverError(kCLErrorNetwork); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left access denied or an error delivered, so the simulator is reset
        // and access is granted again before the new locator starts.
        LocationSimulator::reset();
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
        screen = std::make_shared<LocatorScreen>();
        auto made = locator();
        c.fail();
        main->runUntilIdle();
        ASSERT_EQ(screen->failures, 1u);
        // A denial reports a null error; a location error passes its own code through.
        EXPECT_EQ(screen->errors[0] == nullptr, c.nilError);
        if (!c.nilError) {
            EXPECT_EQ(screen->errors[0]->code(), kCLErrorNetwork);
        }
        EXPECT_TRUE(made->locationFinished());

        // Nothing after the first answer.
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
        LocationSimulator::deliverError(kCLErrorLocationUnknown);
        LocationSimulator::deliverLocation({30.25, 120.17});
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
        main->runUntilIdle();
        EXPECT_EQ(screen->failures, 1u);
        EXPECT_TRUE(screen->cities.empty());
        // No position was taken, so the geocoder was never asked and the languages were never
        // swapped.
        EXPECT_EQ(GeocoderSimulator::queryCount(), 0);
        EXPECT_EQ(languages(), kUserLanguages);
    }

    // A geocoder failure gives the languages back and tells the delegate.
    screen = std::make_shared<LocatorScreen>();
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
    // Compared by pointer at the end, so the delegate must receive this very error object from the
    // geocoder.
    auto error = NSError::errorWithDomainCodeUserInfo(kCLErrorDomain, kCLErrorNetwork);
    GeocoderSimulator::setError(error);
    auto made = locator();
    ASSERT_TRUE(fixTaken(made));
    EXPECT_EQ(languages(), kGeocodingLanguages);
    main->runUntilIdle();
    EXPECT_EQ(languages(), kUserLanguages);
    ASSERT_EQ(screen->errors.size(), 1u);
    EXPECT_EQ(screen->errors[0], error);
}

TEST_F(SwarmCity, ReleasingTheLocatorMidGeocodeRestoresTheLanguages) {
    GeocoderSimulator::setAnswer(Value::dictionary({{"City", "杭州市"}}));
    auto made = locator();
    ASSERT_TRUE(fixTaken(made));
    EXPECT_EQ(languages(), kGeocodingLanguages);
    // Dropping the only reference mid-geocode restores the languages at once, before the loop
    // runs; the geocoder's later answer then reaches no screen and stores no GPS city.
    made.reset();
    EXPECT_EQ(languages(), kUserLanguages);
    main->runUntilIdle();
    EXPECT_TRUE(screen->cities.empty());
    EXPECT_FALSE(defaults->objectForKey(QDLocationUtility::kGPSCityKey));

    // Two geocodings at once: the user's own setting comes back when the last one ends.
    auto first = locator();
    // Both locators share one languages key; the second takes its position after the first has
    // already swapped the key, yet it records the user's list rather than the geocoding one.
    auto second = locator();
    ASSERT_TRUE(fixTaken(first));
    ASSERT_TRUE(runUntil([&] { return second->haveResponded(); }));
    EXPECT_EQ(second->systemLanguages(), kUserLanguages);
    // Releasing the first leaves the geocoding list in place while the second still works; only
    // the second's finish restores the key, and only its 杭州 is reported.
    first.reset();
    EXPECT_EQ(languages(), kGeocodingLanguages);
    main->runUntilIdle();
    EXPECT_EQ(languages(), kUserLanguages);
    EXPECT_EQ(screen->cities, std::vector<std::string>{"杭州"});

    // With nothing stored, the languages fall back to the registered ones again.
    defaults->removeObjectForKey(QDLocationUtility::kLanguagesKey);
    Value registered = languages();
    auto third = locator();
    ASSERT_TRUE(fixTaken(third));
    main->runUntilIdle();
    EXPECT_EQ(languages(), registered);
}

// ------------------------------------------------------------------ city lists

TEST_F(SwarmCity, TodaysCitiesComeFromTheOpenPlatform) {
    answer("quenda.bee.cities.get", [](const Form&) {
        // The list mixes strings with the number 7 to show that non-text entries are dropped.
        return openPlatformAnswer("quenda.bee.cities.get", R"({"cities":{"string":["北京","上海",7,"杭州"]}})");
    });
    auto today = std::make_shared<QDSwarmTodayCitiesModel>();
    auto recorder = std::make_shared<Recorder>();
    today->addDelegate(recorder);
    ASSERT_TRUE(untilNextEnd(*recorder, [&] { today->loadMore(URLRequestCachePolicyDefault, false); }));
    // The 7 is skipped and the order of the texts is kept.
    EXPECT_EQ(today->cities(), (std::vector<std::string>{"北京", "上海", "杭州"}));
    auto forms = sent("quenda.bee.cities.get");
    ASSERT_EQ(forms.size(), 1u);
    Form own = forms[0];
    // Once the common signed parameters are removed, nothing remains, so this call sends no
    // parameters of its own.
    for (const char* common : {"method", "app_key", "format", "v", "sign_method", "timestamp", "session", "sign"})
        own.erase(common);
    EXPECT_TRUE(own.empty());

    // A failure keeps the list.
    answer("quenda.bee.cities.get", [](const Form&) { return errorAnswer("7"); });
    ASSERT_TRUE(untilNextEnd(*recorder, [&] { today->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(recorder->log.back(), "fail");
    EXPECT_EQ(today->cities().size(), 3u);
}

TEST_F(SwarmCity, TheVozCityPageIsCleanedAndRead) {
    auto voz = std::make_shared<QDSwarmVozCityModel>();
    auto recorder = std::make_shared<Recorder>();
    voz->addDelegate(recorder);

    // Raw line breaks and tabs inside the texts would not be JSON.
    setVozPage("{\"data\":{\r\n\"searchList\":[{\"key\":\"杭\n州\"},\t{\"key\":\"上\t海\"},{\"name\":\"x\"},{\"key\":3}]}}");
    ASSERT_TRUE(untilNextEnd(*recorder, [&] { voz->loadMore(URLRequestCachePolicyDefault, false); }));
    // The raw line break inside 杭\n州 is dropped while the tab in 上\t海 becomes four spaces; entries
    // without a text "key" are skipped.
    EXPECT_EQ(voz->cityItems(), (std::vector<std::string>{"杭州", "上    海"}));
    EXPECT_EQ(server.lastRequest().method, "GET");

    // A page that is not JSON, or has no list, keeps the cities; a second load reports at
    // once and asks again.
    for (const std::string page : {"<html>维护中</html>", R"({"data":{}})"}) {
        setVozPage(page);
        size_t requests = server.requestCount(), finishes = recorder->count("finish");
        voz->loadMore(URLRequestCachePolicyDefault, false);
        EXPECT_EQ(recorder->count("finish"), finishes + 1) << page;
        EXPECT_TRUE(voz->isLoading());
        ASSERT_TRUE(runUntil([&] { return !voz->isLoading(); }));
        EXPECT_EQ(recorder->count("finish"), finishes + 2) << page;
        EXPECT_EQ(server.requestCount(), requests + 1) << page;
        EXPECT_EQ(voz->cityItems(), (std::vector<std::string>{"杭州", "上    海"})) << page;
    }

    // No server: the failure reaches the delegates and the cities stay.
    Configuration::setOverride(QDSwarmVozCityModel::kBaseURLKeyPath, Value("http://127.0.0.1:1"));
    voz->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return recorder->log.back() == "fail"; }));
    EXPECT_EQ(voz->cityItems().size(), 2u);
}

TEST_F(SwarmCity, TheCityModelLoadsBothListsAndListsOnlyNonEmptyOnes) {
    setVozPage(R"({"data":{"searchList":[{"key":"杭州"},{"key":"北京"}]}})");
    answer("quenda.bee.cities.get",
           [](const Form&) { return openPlatformAnswer("quenda.bee.cities.get", R"({"cities":{"string":[]}})"); });
    auto cities = std::make_shared<QDSwarmCityModel>();
    auto recorder = std::make_shared<Recorder>();
    cities->addDelegate(recorder);
    EXPECT_TRUE(cities->cities().empty());
    // A single loadMore fetches both lists, and the delegate sees one finish for the pair.
    cities->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return recorder->count("finish") == 1; }));
    // Lets any request still in flight complete before counting: exactly two, the voz page first,
    // then the open-platform call.
    settle();
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[0].path, QDSwarmVozCityModel::kPath);
    EXPECT_EQ(server.requests()[1].formItems()["method"], "quenda.bee.cities.get");
    // Today's list came back empty, so only the voz list appears, under "swarm_city_voz".
    EXPECT_EQ(cities->cities(), (QDSwarmCityModel::CityLists{{"swarm_city_voz", {"杭州", "北京"}}}));

    auto helper = std::make_shared<QDSwarmCityHelper>();
    helper->setCityModel(cities);
    // With this model only type 1 yields a list; types 0, 2 and 3 give nullopt.
    EXPECT_EQ(helper->swarmCityOfType(1), (std::vector<std::string>{"杭州", "北京"}));
    EXPECT_EQ(helper->swarmCityOfType(2), std::nullopt);
    EXPECT_EQ(helper->swarmCityOfType(0), std::nullopt);
    EXPECT_EQ(helper->swarmCityOfType(3), std::nullopt);
    // A recent city is added as a "swarm_city_recently" list after the voz list.
    QDSwarmCityHelper::addRecentCity("广州");
    EXPECT_EQ(helper->swarmCities(),
              (QDSwarmCityModel::CityLists{{"swarm_city_voz", {"杭州", "北京"}}, {"swarm_city_recently", {"广州"}}}));
}

// ------------------------------------------------------------------ helper

TEST_F(SwarmCity, RecentCitiesKeepTheThreeNewest) {
    // Nothing stored yet, so there is no recent city.
    EXPECT_EQ(QDSwarmCityHelper::recentlySeletedCity(), std::nullopt);
    defaults->setObjectForKey(Value::array({"上海", "北京", "广州"}), QDSwarmCityHelper::kRecentCitiesKey);
    struct Step {
        std::optional<std::string> city;
        std::vector<std::string> list;
    };
    // Traced from [上海, 北京, 广州]: 北京 moves to the front with no duplicate; 深圳 enters at the front
    // and 广州 drops off at three; an empty text and nullopt change nothing; re-adding the first
    // city keeps the list as it is.
    for (const Step& step : {Step{"北京", {"北京", "上海", "广州"}}, Step{"深圳", {"深圳", "北京", "上海"}},
                             Step{"", {"深圳", "北京", "上海"}}, Step{std::nullopt, {"深圳", "北京", "上海"}},
                             Step{"深圳", {"深圳", "北京", "上海"}}}) {
        QDSwarmCityHelper::addRecentCity(step.city);
        EXPECT_EQ(*defaults->stringArrayForKey(QDSwarmCityHelper::kRecentCitiesKey), step.list) << step.city.value_or("nil");
    }
    EXPECT_EQ(QDSwarmCityHelper::recentlySeletedCity(), "深圳");

    // A stored list with other values keeps its texts.
    defaults->setObjectForKey(Value::array({1, "杭州"}), QDSwarmCityHelper::kRecentCitiesKey);
    QDSwarmCityHelper::addRecentCity("苏州");
    EXPECT_EQ(*defaults->stringArrayForKey(QDSwarmCityHelper::kRecentCitiesKey), (std::vector<std::string>{"苏州", "杭州"}));
}

TEST_F(SwarmCity, TodaysCitiesAreGroupedByTheirFirstLetter) {
    answer("quenda.bee.cities.get", [](const Form&) {
        // The empty text in the list shows that a city with no first letter forms no group.
        return openPlatformAnswer("quenda.bee.cities.get", R"({"cities":{"string":["上海","北京","","包头","重庆"]}})");
    });
    auto cities = std::make_shared<QDSwarmCityModel>();
    auto recorder = std::make_shared<Recorder>();
    cities->todayCityModel()->addDelegate(recorder);
    ASSERT_TRUE(untilNextEnd(*recorder, [&] { cities->todayCityModel()->loadMore(URLRequestCachePolicyDefault, false); }));

    QDSwarmCityHelper helper;
    helper.setCityModel(cities);
    helper.sortTodayCity();
    // Keys are sorted; 北京 and 包头 share B in their source order, 重庆 falls under C and 上海 under S,
    // so there are three groups.
    EXPECT_EQ(helper.todayCityKey(), (std::vector<std::string>{"B", "C", "S"}));
    EXPECT_EQ(helper.todayCityDic().at("B"), (std::vector<std::string>{"北京", "包头"}));
    EXPECT_EQ(helper.todayCityDic().at("C"), std::vector<std::string>{"重庆"});
    EXPECT_EQ(helper.todayCityDic().at("S"), std::vector<std::string>{"上海"});
    EXPECT_EQ(helper.todayCityDic().size(), 3u);

    // Without today's cities there are no groups.
    helper.setCityModel(std::make_shared<QDSwarmCityModel>());
    helper.sortTodayCity();
    EXPECT_TRUE(helper.todayCityKey().empty());
    EXPECT_TRUE(helper.todayCityDic().empty());
}
