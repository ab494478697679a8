// The city table of the flight API ("ticket_city.json" of the main bundle: a list of
// {"city_name", "city_code", "city_pinyin", "hot"}): codes by name, names by code, and
// the sections of the city picker. Read once, on first use, by whichever thread comes
// first (the flight module's workers and the main thread share it); never reloaded.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class QDTripCityHelper : public NSObject {
    QD_CLASS(QDTripCityHelper, NSObject)
public:
    // The section key of the hot cities.
    static constexpr const char* kHotCityKey = "QDTrip_Hot_City_Key";

    // The process-wide table over the resource file.
    static std::shared_ptr<QDTripCityHelper> getInstance();
    // A table over the resource file, read on first use.
    QDTripCityHelper() = default;
    // A table over the given list of city objects instead.
    explicit QDTripCityHelper(Value cities);

    // Section key → list of city objects in "city_pinyin" order: kHotCityKey for the
    // hot cities (JSON true or a non-zero number), and the upper-cased first character
    // of every city's pinyin. Shared: read it, do not change it.
    Value getCityDataDic();
    // One entry per name / code, in order; "" for one the table does not know.
    std::vector<std::string> getCityCodeByName(const std::vector<std::string>& names);
    std::vector<std::string> getCityNameByCode(const std::vector<std::string>& codes);

private:
    void initCityData();

    std::once_flag loaded_;
    Value source_;  // the given cities; nil: the resource file
    Value cityDataDic_;
    std::unordered_map<std::string, std::string> codeToNameDic_;
    std::unordered_map<std::string, std::string> nameToCodeDic_;
};
