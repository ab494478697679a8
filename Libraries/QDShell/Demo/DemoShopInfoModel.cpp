/*
 * Loads shop information with one open-platform request, built anew on each load with fixed fields
 * and the model's nick; the model holds the request while it runs.
 */
#include "DemoShopInfoModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_PROPERTIES(DemoShopInfoModel, nick)

DemoShopInfoModel::~DemoShopInfoModel() { QDRequestModelSupport::detachRequest(request_); }

void DemoShopInfoModel::loadMore(unsigned, bool) {
    // Any earlier request is detached first, so its late answer cannot reach this model; the
    // destructor does the same.
    QDRequestModelSupport::detachRequest(request_);
    request_ = VOXRequest::requestWithMethod(kMethod);
    request_->setNeedsUserSession(false);
    request_->addParam(Value(kFields), "fields");
    request_->addParam(Value(nick), "nick");
    QDRequestModelSupport::send(*this, request_);
}
