/*
 * Fetches a shop's category tree through one gateway request. The request is built on the first
 * load and reused by later loads. The finish callback parses the "cats" array into shopCatArray
 * before passing to the base model. The destructor hands the request to detachRequest.
 */
#include "QDShopCateModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDShopCateModel)

QDShopCateModel::QDShopCateModel(std::optional<std::string> sellerId) : sellerId_(std::move(sellerId)) {}

QDShopCateModel::~QDShopCateModel() { QDRequestModelSupport::detachRequest(shopCatRequest_); }

void QDShopCateModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, shopCatRequest_)) return;
    if (!shopCatRequest_) {
        shopCatRequest_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, kVersion);
        // A missing sellerId is still sent, as an empty Value, rather than left out.
        shopCatRequest_->addParam(sellerId_ ? Value(*sellerId_) : Value(), "sellerId");
    }
    shopCatRequest_->sendRequest();
}

void QDShopCateModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == shopCatRequest_)
        shopCatArray_ = QDModel::modelArrayWithJSON<QDShopCategory>(shopCatRequest_->responseJSON()["cats"]);
    // Reached for every finished request, this model's or not, so the base always sees the finish.
    QDSDKRequestModel::requestDidFinishLoad(request);
}
