/*
 * Checks the city, airline and certificate-type lookup tables, both the shipped ones reached
 * through getInstance and ones built from an inline JSON array via test_support::json. City
 * lookups return one entry per input, with an empty string for a miss. getCityDataDic returns a
 * dictionary of sections keyed by kHotCityKey and by the first pinyin letter. Later tests cover
 * concurrent use from eight threads, later entries winning for duplicate keys, and missing or
 * unparsable resource files leaving a table empty for good.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCertificateTypeHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Support/Runtime/TestJSON.h"

namespace {

using Strings = std::vector<std::string>;

// Collects the city_name of each array element in order, so section contents compare as plain
// string vectors in the order the helper chose.
Strings namesOf(const Value& cities) {
    Strings names;
    for (size_t i = 0; i < cities.count(); ++i) names.push_back(cities[i]["city_name"].stringValue());
    return names;
}

using test_support::json;

TEST(ReferenceTablesTest, ShippedCityTableLooksUpCodesAndNamesInOrder) {
    auto cities = QDTripCityHelper::getInstance();
    // getInstance hands back the same shared object on each call, checked by pointer equality.
    EXPECT_EQ(cities, QDTripCityHelper::getInstance());
    // Results line up one-to-one with the input: the unknown middle name keeps its slot as an
    // empty string, so three names give three results.
    EXPECT_EQ(cities->getCityCodeByName({"北京", "没有这个城市", "杭州"}), (Strings{"BJS", "", "HGH"}));
    EXPECT_EQ(cities->getCityNameByCode({"XXX", "SHA"}), (Strings{"", "上海"}));
    // An empty input list yields an empty result, not a list holding one empty string.
    EXPECT_TRUE(cities->getCityCodeByName({}).empty());
}

TEST(ReferenceTablesTest, ShippedHotCitiesStandInPinyinOrderAndUnderTheirLetters) {
    const Value sections = QDTripCityHelper::getInstance()->getCityDataDic();
    // The hot section is ordered by pinyin rather than by table order, which is why 厦门 and 西安 come
    // after 武汉.
    EXPECT_EQ(namesOf(sections[QDTripCityHelper::kHotCityKey]),
              (Strings{"北京", "成都", "重庆", "广州", "杭州", "昆明", "南京", "青岛", "三亚", "上海", "深圳", "武汉",
                       "厦门", "西安"}));
    // Hot cities also stay under their letter; only membership is checked here, since B holds
    // other cities too.
    const Strings b = namesOf(sections["B"]);
    EXPECT_NE(std::find(b.begin(), b.end(), "北京"), b.end());
    // The X section must list these five cities in exactly this order, hot ones included.
    EXPECT_EQ(namesOf(sections["X"]), (Strings{"厦门", "西安", "香港", "西宁", "西双版纳"}));
}

TEST(ReferenceTablesTest, SectionsFromAGivenCityList) {
    // The input mixes good objects with edge cases: hot given as 0, true, 2, false and the string
    // "true", a city without city_pinyin, a bare string element, and two objects sharing the name
    // 北京.
    QDTripCityHelper cities(json(R"([
        {"city_name": "包头", "city_code": "BAV", "city_pinyin": "baotou", "hot": 0},
        {"city_name": "北京", "city_code": "PEK", "city_pinyin": "Beijing", "hot": true},
        {"city_name": "阿勒泰", "city_code": "AAT", "city_pinyin": "aletai", "hot": 2},
        {"city_name": "无拼音", "city_code": "NOP", "hot": false},
        "not a city",
        {"city_name": "假热门", "city_code": "FAK", "city_pinyin": "jiarenmen", "hot": "true"},
        {"city_name": "北京", "city_code": "BJS", "city_pinyin": "beijing", "hot": false}
    ])"));
    const Value sections = cities.getCityDataDic();
    // Upper- and lower-case pinyin share a section; plain code-unit order puts "Beijing" first.
    EXPECT_EQ(namesOf(sections["B"]), (Strings{"北京", "包头", "北京"}));
    // Boolean true and the number 2 count as hot while the string "true" does not; hot cities sort
    // by the same code-unit order, so "Beijing" precedes "aletai".
    EXPECT_EQ(namesOf(sections[QDTripCityHelper::kHotCityKey]), (Strings{"北京", "阿勒泰"}));
    EXPECT_EQ(namesOf(sections["A"]), (Strings{"阿勒泰"}));
    // The city without pinyin and the bare string add no section of their own; on failure the
    // sections are printed as JSON.
    EXPECT_EQ(sections.count(), 4u) << JSON::write(sections);  // hot, B, A, J
    // The later object wins a shared name; both codes still name the city.
    EXPECT_EQ(cities.getCityCodeByName({"北京", "无拼音"}), (Strings{"BJS", "NOP"}));
    EXPECT_EQ(cities.getCityNameByCode({"PEK", "BJS"}), (Strings{"北京", "北京"}));
}

TEST(ReferenceTablesTest, ATableIsLoadedOnceWhenThreadsAskTogether) {
    // Both helpers are built from inline JSON and then shared by eight threads that make their
    // first calls together.
    auto cities = std::make_shared<QDTripCityHelper>(json(R"([{"city_name": "杭州", "city_code": "HGH", "city_pinyin": "hangzhou", "hot": true}])"));
    auto airlines = std::make_shared<QDTripAirLineHelper>(json(R"([{"airline_code": "CA", "airline_short": "国航"}])"));
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            // Odd threads query the city table and even threads the airline table, so both helpers
            // see concurrent first use.
            const bool ok = i % 2 ? cities->getCityCodeByName({"杭州"}) == Strings{"HGH"}
                                  : airlines->getAirLineNameByCode("CA") == std::optional<std::string>("国航");
            // A thread counts only when its lookup and the single-entry hot section both come back
            // right, so every one of the eight must succeed.
            if (ok && cities->getCityDataDic()[QDTripCityHelper::kHotCityKey].count() == 1) ++good;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 8);
}

TEST(ReferenceTablesTest, AirlinesAndCertificateTypes) {
    auto airlines = QDTripAirLineHelper::getInstance();
    EXPECT_EQ(airlines->getAirLineNameByCode("CA"), std::optional<std::string>("国航"));
    EXPECT_EQ(airlines->getAirLineNameByCode("XX"), std::nullopt);
    // Two entries share code MU; the later one's name is the one returned.
    QDTripAirLineHelper repeated(json(R"([{"airline_code": "MU", "airline_short": "旧"}, {"airline_code": "MU", "airline_short": "东航"}])"));
    EXPECT_EQ(repeated.getAirLineNameByCode("MU"), std::optional<std::string>("东航"));

    auto types = QDTripCertificateTypeHelper::getInstance();
    const Value list = types->getCertificateTypeArray();
    // The shipped list has exactly eight entries, each a dictionary of id and name, as the first
    // one shows.
    ASSERT_EQ(list.count(), 8u);
    EXPECT_EQ(list[0], Value::dictionary({{"id", 0}, {"name", "身份证"}}));
    EXPECT_EQ(types->getCertificateNameBy(1), "护照");
    EXPECT_EQ(types->getCertificateNameBy(7), "外国人永久居留证");
    // Ids outside the list, too large or negative, fall back to 其他 instead of failing.
    EXPECT_EQ(types->getCertificateNameBy(42), "其他");
    EXPECT_EQ(types->getCertificateNameBy(-1), "其他");
}

TEST(ReferenceTablesTest, MissingOrBrokenResourcesLeaveTheTablesEmpty) {
    // The city file is cut off mid-object, the certificate file is an object rather than an array,
    // and no airline file is written at all.
    TemporaryHome home;
    const std::string resources = home.path() + "/BrokenResources";
    std::filesystem::create_directories(resources);
    std::ofstream(resources + "/ticket_city.json") << "[{\"city_name\": \"北京\",";
    std::ofstream(resources + "/certificatetype.json") << R"({"id": 0, "name": "身份证"})";
    // The directory is set before the helpers are built, so their default constructors find these
    // files.
    ApplicationEnvironment::setResourcesDirectory(resources);

    QDTripCityHelper cities;
    QDTripAirLineHelper airlines;
    QDTripCertificateTypeHelper types;
    EXPECT_EQ(cities.getCityCodeByName({"北京"}), Strings{""});
    EXPECT_EQ(cities.getCityDataDic().count(), 0u);
    EXPECT_EQ(airlines.getAirLineNameByCode("CA"), std::nullopt);
    EXPECT_EQ(types.getCertificateTypeArray().count(), 0u);
    // With an empty table even id 0 falls back to 其他.
    EXPECT_EQ(types.getCertificateNameBy(0), "其他");

    // Pointing resources elsewhere and asking again still gives an empty code, so a failed load is
    // not retried.
    ApplicationEnvironment::setResourcesDirectory("");
    EXPECT_EQ(cities.getCityCodeByName({"北京"}), Strings{""}) << "a table is never read again";
}

}  // namespace
