#include "QDSwarmTodayCitiesModel.h"

#include "QDSwarmCityModel.h"

QD_IMPLEMENT_CLASS(QDSwarmTodayCitiesModel)

void QDSwarmTodayCitiesModel::loadMore(unsigned, bool) {
    if (!isLoading()) loadTodayCitys();
}

void QDSwarmTodayCitiesModel::loadTodayCitys() { send(openPlatformRequest(kMethod)); }

void QDSwarmTodayCitiesModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    if (service && !service->responseJSON().isNil())
        cities_ = QDSwarmCityModel::textsOf(service->responseJSON()["cities"]["string"]);
    super::requestDidFinishLoad(request);
}
