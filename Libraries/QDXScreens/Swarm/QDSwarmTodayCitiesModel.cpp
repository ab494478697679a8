/*
 * Fetches the cities that have group buys today and keeps their names.
 */
#include "QDSwarmTodayCitiesModel.h"

#include "QDSwarmCityModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDSwarmTodayCitiesModel)

void QDSwarmTodayCitiesModel::loadMore(unsigned, bool) {
    // This guard stops a second request while one is pending.
    if (!isLoading()) loadTodayCitys();
}

void QDSwarmTodayCitiesModel::loadTodayCitys() { send(openPlatformRequest(kMethod)); }

void QDSwarmTodayCitiesModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value answer = QDRequestModelSupport::responseJSONOf(request);
    // A nil answer keeps the cities held; otherwise the list is replaced, even by an empty one.
    if (!answer.isNil()) cities_ = QDSwarmCityModel::textsOf(answer["cities"]["string"]);
    super::requestDidFinishLoad(request);
}
