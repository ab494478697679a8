/*
 * Sends the second-level section request with the brand and area ids, and on an answer reads its
 * sections before the base's finish handling runs.
 */
#include "QDChargeGetSecSectionsModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDChargeGetSecSectionsModel)

void QDChargeGetSecSectionsModel::loadMore(unsigned, bool) {
    KAPIRequest& request = newRequest(kMethod);
    request.addParam(QDDataItem::textValue(brandId_), "brandId");
    request.addParam(QDDataItem::textValue(firstSectionId_), "fstSectionId");
    request.sendRequest();
}

void QDChargeGetSecSectionsModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // The sections are set first, so anything the base handler notifies already reads the new
    // list.
    gameSection_ = QDModel::modelArrayWithJSON<QDGameSectionInfo>(QDRequestModelSupport::responseJSONOf(request)["sections"]);
    QDChargeRequestModel::requestDidFinishLoad(request);
}
