// The city chooser's lists: the city model's voz and today's cities, the user's three
// most recent cities ("swarm_city_recently" in the user defaults, newest first), and
// today's cities grouped by the first pinyin letter. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "QDSwarmCityModel.h"

class QDSwarmCityHelper : public NSObject {
    QD_CLASS(QDSwarmCityHelper, NSObject)
public:
    static constexpr const char* kRecentCitiesKey = "swarm_city_recently";
    static constexpr size_t kRecentCitiesLimit = 3;
    // swarmCityOfType numbers.
    enum : int { kRecentCities = 0, kVozCities = 1, kTodayCities = 2 };

    const std::shared_ptr<QDSwarmCityModel>& cityModel() const { return cityModel_; }
    void setCityModel(std::shared_ptr<QDSwarmCityModel> model) { cityModel_ = std::move(model); }

    // The city model's lists plus "swarm_city_recently" when the user has recent cities.
    QDSwarmCityModel::CityLists swarmCities() const;
    // The list of type 0 (recent), 1 (voz) or 2 (today); nil for another type or a list
    // that is not there.
    std::optional<std::vector<std::string>> swarmCityOfType(int type) const;

    // The user's most recent city, or nil.
    static std::optional<std::string> recentlySeletedCity();
    // Puts the city first in the recent list (once), keeping three; an empty name changes nothing.
    static void addRecentCity(const std::optional<std::string>& city);
    // The stored recent list (its texts).
    static std::vector<std::string> recentCities();

    // Groups today's cities by their first pinyin letter (cities without one are left
    // out) and sorts the letters.
    void sortTodayCity();
    const std::map<std::string, std::vector<std::string>>& todayCityDic() const { return todayCityDic_; }
    const std::vector<std::string>& todayCityKey() const { return todayCityKey_; }

private:
    std::shared_ptr<QDSwarmCityModel> cityModel_;
    std::map<std::string, std::vector<std::string>> todayCityDic_;
    std::vector<std::string> todayCityKey_;
};
