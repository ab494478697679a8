/*
 * Fetches one shop's information through a gateway request built on the first load and reused
 * afterwards. The finish callback parses the whole response into shopInfo, then passes the request
 * to the action model base. The destructor hands the request to detachRequest.
 */
#include "QDShopInfoModel.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDShopInfoModel)

QDShopInfoModel::QDShopInfoModel(std::optional<std::string> sellerId) : sellerId_(std::move(sellerId)) {}

QDShopInfoModel::~QDShopInfoModel() { QDRequestModelSupport::detachRequest(shopInfoRequest_); }

void QDShopInfoModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, shopInfoRequest_)) return;
    if (!shopInfoRequest_) {
        shopInfoRequest_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, kVersion);
        auto add = [&](const std::optional<std::string>& value, const char* key) {
            // Empty or missing identifiers are left out rather than sent empty; with only shopId
            // set, the request carries a single "shopId" parameter.
            if (!QDDataItem::isEmpty(value)) shopInfoRequest_->addParam(Value(*value), key);
        };
        add(sellerId_, "sellerId");
        add(shopId_, "shopId");
        add(sellerNick_, "userNick");
    }
    shopInfoRequest_->sendRequest();
}

void QDShopInfoModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == shopInfoRequest_)
        shopInfo_ = QDModel::modelWithJSON<QDKapiShopInfo>(shopInfoRequest_->responseJSON());
    // Reached for every finished request, so the base sees finishes that are not this model's too.
    QDSDKActionModel::requestDidFinishLoad(request);
}
