/*
 * Builds three views of the city list the first time any getter calls initCityData: code to name,
 * name to code, and the picker sections. The sections are the hot cities plus one section per
 * pinyin initial, each sorted by "city_pinyin". std::call_once lets one thread build them while
 * others wait. After that the getters only read.
 */
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"

#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"
#include "Libraries/QDTrip/Common/API/QDTripJSONResource.h"
#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(QDTripCityHelper)

namespace {

// A city counts as hot only when the value is a number other than 0.
bool isHot(const Value& hot) { return hot.isNumber() && hot.doubleValue() != 0; }

// Creates the section list the first time its key is used, then appends the city.
void appendToSection(Value& sections, const std::string& key, const Value& city) {
    Value list = sections[key];
    if (!list.isArray()) {
        list = Value::array();
        sections.setObjectForKey(list, key);
    }
    list.addObject(city);
}

// Returns one entry per key in the same order. Example: keys {A, B} with only A known give {name
// of A, ""}.
std::vector<std::string> lookUp(const std::unordered_map<std::string, std::string>& map,
                                const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        auto it = map.find(key);
        out.push_back(it == map.end() ? std::string() : it->second);
    }
    return out;
}

}  // namespace

std::shared_ptr<QDTripCityHelper> QDTripCityHelper::getInstance() {
    // Never destroyed: the flight core's threads may reach it while the program ends.
    static const auto* instance = new std::shared_ptr<QDTripCityHelper>(std::make_shared<QDTripCityHelper>());
    return *instance;
}

QDTripCityHelper::QDTripCityHelper(Value cities) : source_(std::move(cities)) {}

void QDTripCityHelper::initCityData() {
    std::call_once(loaded_, [this] {
        // Reset first, so getCityDataDic returns a dictionary even when the file cannot be read.
        cityDataDic_ = Value::dictionary();
        const Value cities = source_ ? source_ : QDTripJSONResource::load("ticket_city");
        if (!cities.isArray()) return;
        for (const Value& city : *cities.arrayPtr()) {
            if (!city.isDictionary()) continue;
            const auto code = city["city_code"].asString();
            const auto name = city["city_name"].asString();
            // A code without a name maps to "", and a name without a code maps to "". For repeats,
            // the later city wins.
            if (code) codeToNameDic_[*code] = name.value_or("");
            if (name) nameToCodeDic_[*name] = code.value_or("");
            // A hot city is listed both in the hot section and under its letter.
            if (isHot(city["hot"])) appendToSection(cityDataDic_, kHotCityKey, city);
            // A city without pinyin has no letter to stand under.
            const std::string letter =
                NSString::uppercaseString(NSString::substringToIndex(city["city_pinyin"].stringValue(), 1));
            if (!letter.empty()) appendToSection(cityDataDic_, letter, city);
        }
        // The keys are copied by allKeys before the loop, because each step replaces an entry of
        // the dictionary being walked.
        for (const std::string& key : cityDataDic_.dictionaryPtr()->allKeys())
            cityDataDic_.setObjectForKey(NSDictionatySort::sortDictionaryArrayBy(cityDataDic_[key], "city_pinyin", false), key);
    });
}

Value QDTripCityHelper::getCityDataDic() {
    initCityData();
    return cityDataDic_;
}

std::vector<std::string> QDTripCityHelper::getCityCodeByName(const std::vector<std::string>& names) {
    initCityData();
    return lookUp(nameToCodeDic_, names);
}

std::vector<std::string> QDTripCityHelper::getCityNameByCode(const std::vector<std::string>& codes) {
    initCityData();
    return lookUp(codeToNameDic_, codes);
}
