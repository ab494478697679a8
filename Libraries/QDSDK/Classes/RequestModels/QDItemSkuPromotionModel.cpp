/*
 * Sends the SKU promotion request with the item and SKU ids and leaves reading the answer to the
 * model's owner.
 */
#include "QDItemSkuPromotionModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

QD_IMPLEMENT_CLASS(QDItemSkuPromotionModel)

using QDRequestModelSupport::detachRequest;

QDItemSkuPromotionModel::~QDItemSkuPromotionModel() { detachRequest(request_); }

void QDItemSkuPromotionModel::loadItemSkuPromotion() {
    detachRequest(request_);
    request_ = KAPIRequest::requestWithMethod(kMethod);
    // The envelope version "2.0" is added as a vox parameter, beside the business parameters.
    request_->addVoxParam(Value("2.0"), "v");
    request_->addParam(QDDataItem::textValue(itemId_), "itemNumId");
    request_->addParam(QDDataItem::textValue(skuId_), "skuId");
    QDRequestModelSupport::send(*this, request_);
}
