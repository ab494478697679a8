/*
 * Sends the catalogue request and, on an answer, rebuilds both cached arrays before passing the
 * answer on to the base model.
 */
#include "QDChargeCatListModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDChargeCatListModel)

void QDChargeCatListModel::loadMore(unsigned, bool) {
    KAPIRequest& request = newRequest(kMethod);
    request.addParam(QDDataItem::textValue(type_), "type");
    request.addParam(QDDataItem::textValue(hasFaceValues_), "hasFaceValues");
    request.setNeedsUserSession(false);
    request.sendRequest();
}

void QDChargeCatListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // The categories are replaced first, and the names are then rebuilt from them. The base class
    // is called last, so its delegates already see both updated arrays.
    catDataArray_ = QDModel::modelArrayWithJSON<QDChargeItem>(QDRequestModelSupport::responseJSONOf(request)["catData"]);
    chargeNameArray_.clear();
    // Each category adds one name, so index i of chargeNameArray names catDataArray[i].
    for (const auto& item : catDataArray_) chargeNameArray_.push_back(QDDataItem::textOrEmpty(item->charge_name));
    QDChargeRequestModel::requestDidFinishLoad(request);
}
