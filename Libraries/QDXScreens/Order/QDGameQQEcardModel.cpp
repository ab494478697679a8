/*
 * Loads one card's item data and its sections. loadMore builds and sends a request from the three
 * stored parameters, and requestDidFinishLoad stores the parsed answer before the base handler
 * runs.
 */
#include "QDGameQQEcardModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDGameQQEcardModel)

void QDGameQQEcardModel::loadMore(unsigned, bool) {
    // Each call makes a new request, so repeated loads each reach the server.
    KAPIRequest& request = newRequest(kMethod);
    request.addParam(QDDataItem::textValue(type_), "type");
    request.addParam(QDDataItem::textValue(chargeCatId_), "chargeCatId");
    request.addParam(QDDataItem::textValue(faceVid_), "faceVid");
    // The request is sent without the user's session.
    request.setNeedsUserSession(false);
    request.sendRequest();
}

void QDGameQQEcardModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    Value payload = QDRequestModelSupport::responseJSONOf(request);
    // Both fields are set before the base handler runs, so whatever that handler triggers already
    // sees the new data.
    gameQQEcard_ = QDModel::modelWithJSON<QDGameQQEcard>(payload["itemData"]);
    gameSection_ = QDModel::modelArrayWithJSON<QDGameSectionInfo>(payload["sectionInfo"]);
    QDChargeRequestModel::requestDidFinishLoad(request);
}
