// The city lists of the city chooser, loaded one after the other: the voz cities, then
// today's group-buying cities. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "QDSwarmTodayCitiesModel.h"
#include "QDSwarmVozCityModel.h"

class QDSwarmCityModel : public QDQueueModel {
    QD_CLASS(QDSwarmCityModel, QDQueueModel)
public:
    // City lists by key.
    using CityLists = std::map<std::string, std::vector<std::string>>;

    static constexpr const char* kVozCitiesKey = "swarm_city_voz";
    static constexpr const char* kTodayCitiesKey = "swarm_city_today";

    // The queue of the voz-city model and today's-cities model (no paging).
    QDSwarmCityModel();

    void loadMore(unsigned cachePolicy, bool more) override;

    // "swarm_city_voz" and "swarm_city_today", each only when it has cities.
    CityLists cities() const;

    const std::shared_ptr<QDSwarmVozCityModel>& vozCityModel() const { return vozCityModel_; }
    const std::shared_ptr<QDSwarmTodayCitiesModel>& todayCityModel() const { return todayCityModel_; }

    // The texts of an array (other elements and other values give none).
    static std::vector<std::string> textsOf(const Value& array);

private:
    std::shared_ptr<QDSwarmVozCityModel> vozCityModel_;
    std::shared_ptr<QDSwarmTodayCitiesModel> todayCityModel_;
};
