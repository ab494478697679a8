/*
 * Sends a shop search for keyword q and type, ten shops per page sorted by "coefp", starting from
 * the model's current page.
 */
#include "QDShopSearchModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

QD_IMPLEMENT_CLASS(QDShopSearchModel)

using QDRequestModelSupport::detachRequest;

QDShopSearchModel::~QDShopSearchModel() { detachRequest(searchRequest_); }

void QDShopSearchModel::loadShopList() {
    // Each load drops the previous request without a report before sending a new one.
    detachRequest(searchRequest_);
    searchRequest_ = KAPIRequest::requestWithMethod(kMethod);
    searchRequest_->addParam(Value("10"), "pageSize");
    searchRequest_->addParam(Value("coefp"), "sort");
    searchRequest_->addParam(Value(std::to_string(currentPage())), "currentPage");
    searchRequest_->addParam(QDDataItem::textValue(type_), "type");
    searchRequest_->addParam(QDDataItem::textValue(keyWord_), "q");
    searchRequest_->setNeedsUserSession(false);
    QDRequestModelSupport::send(*this, searchRequest_);
}
