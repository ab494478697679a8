/*
 * Builds the city chooser's lists from a city model plus a recent-city list kept in the user
 * defaults. swarmCities merges the two on every call, and swarmCityOfType and sortTodayCity read
 * through it, so each call reflects the current defaults and the lists the model has loaded. The
 * recent list is static state shared by every helper.
 */
#include "QDSwarmCityHelper.h"

#include <algorithm>

#include "Libraries/QDUtility/QDPinyinUtility.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(QDSwarmCityHelper)

QDSwarmCityModel::CityLists QDSwarmCityHelper::swarmCities() const {
    QDSwarmCityModel::CityLists lists;
    if (cityModel_) lists = cityModel_->cities();
    auto recent = recentCities();
    // An empty recent list adds no key, so swarmCityOfType(0) then gives nil rather than an empty
    // list.
    if (!recent.empty()) lists[kRecentCitiesKey] = std::move(recent);
    return lists;
}

std::optional<std::vector<std::string>> QDSwarmCityHelper::swarmCityOfType(int type) const {
    const char* key = type == kRecentCities ? kRecentCitiesKey
                    : type == kVozCities    ? QDSwarmCityModel::kVozCitiesKey
                    : type == kTodayCities  ? QDSwarmCityModel::kTodayCitiesKey
                                            : nullptr;
    if (!key) return std::nullopt;
    auto lists = swarmCities();
    auto found = lists.find(key);
    if (found == lists.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> QDSwarmCityHelper::recentCities() {
    return QDSwarmCityModel::textsOf(NSUserDefaults::standardUserDefaults()->objectForKey(kRecentCitiesKey));
}

std::optional<std::string> QDSwarmCityHelper::recentlySeletedCity() {
    auto recent = recentCities();
    if (recent.empty()) return std::nullopt;
    return recent.front();
}

void QDSwarmCityHelper::addRecentCity(const std::optional<std::string>& city) {
    if (!city || city->empty()) return;
    auto recent = recentCities();
    // Example with B, A, C stored: adding A erases it and puts it first, giving A, B, C. Adding D
    // then gives D, A, B, C, cut to D, A, B.
    std::erase(recent, *city);
    recent.insert(recent.begin(), *city);
    if (recent.size() > kRecentCitiesLimit) recent.resize(kRecentCitiesLimit);
    Array stored;
    for (auto& name : recent) stored.emplace_back(name);
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(std::move(stored)), kRecentCitiesKey);
}

void QDSwarmCityHelper::sortTodayCity() {
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& city : swarmCityOfType(kTodayCities).value_or(std::vector<std::string>())) {
        auto letter = QDPinyinUtility::pinYinFirstLetterOfString(city);
        // Within a group, cities keep the order of today's list.
        if (!letter || letter->empty()) continue;
        groups[*letter].push_back(city);
    }
    todayCityKey_.clear();
    for (const auto& [letter, cities] : groups) todayCityKey_.push_back(letter);
    std::sort(todayCityKey_.begin(), todayCityKey_.end());
    todayCityDic_ = std::move(groups);
}
