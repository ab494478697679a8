/*
 * Runs the voz-city model and then today's-cities model as one queue, and exposes their loaded
 * lists by key.
 */
#include "QDSwarmCityModel.h"

QD_IMPLEMENT_CLASS(QDSwarmCityModel)

QDSwarmCityModel::QDSwarmCityModel()
    : vozCityModel_(std::make_shared<QDSwarmVozCityModel>()),
      todayCityModel_(std::make_shared<QDSwarmTodayCitiesModel>()) {
    // The order given here is the load order.
    setModels({vozCityModel_, todayCityModel_});
}

void QDSwarmCityModel::loadMore(unsigned cachePolicy, bool more) {
    joinModelDelegates();  // a queue under construction could not follow its models yet
    QDQueueModel::loadMore(cachePolicy, more);
}

QDSwarmCityModel::CityLists QDSwarmCityModel::cities() const {
    CityLists lists;
    if (!vozCityModel_->cityItems().empty()) lists[kVozCitiesKey] = vozCityModel_->cityItems();
    if (!todayCityModel_->cities().empty()) lists[kTodayCitiesKey] = todayCityModel_->cities();
    return lists;
}

std::vector<std::string> QDSwarmCityModel::textsOf(const Value& array) {
    std::vector<std::string> texts;
    if (!array.isArray()) return texts;
    // Non-text elements are skipped one by one rather than emptying the whole result.
    for (const Value& element : *array.arrayPtr())
        if (const std::string* text = element.stringPtr()) texts.push_back(*text);
    return texts;
}
