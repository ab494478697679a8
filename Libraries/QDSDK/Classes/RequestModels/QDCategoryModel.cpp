/*
 * Loads category pages one at a time. Each load sends a gateway request with catId, the server's
 * last nextIndex and a page size of 20. Each answer appends its catList to catArray and takes the
 * new nextIndex and bottom flag.
 */
#include "QDCategoryModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

QD_IMPLEMENT_CLASS(QDCategoryModel)

QDCategoryModel::~QDCategoryModel() {
    QDRequestModelSupport::detachRequest(request_);
}

void QDCategoryModel::loadCategoryForCatId(const std::string& catId) {
    // A finished list, or a page already in flight, makes repeated calls send nothing.
    if (loadFinished_ || loadingCategories_) return;
    loadingCategories_ = true;
    loadDataSuccess_ = loadDataFailed_ = loadFinished_ = false;
    request_ = KAPIRequest::requestWithMethod(kMethod);
    request_->addParam(Value(catId), "catId");
    request_->addParam(Value(std::to_string(pageIndex_)), "nextIndex");
    request_->addParam(Value("20"), "pageSize");
    QDRequestModelSupport::send(*this, request_);
}

void QDCategoryModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    loadDataSuccess_ = true;
    loadingCategories_ = false;
    // Without a request the answer is an empty value, so the lookups below find nothing.
    Value data = request_ ? request_->responseJSON()["categoryData"] : Value();
    Value bottom = data["bottom"];
    // bottom may come as a boolean or a text: only true or "true" ends the list, and a missing
    // value leaves it open.
    loadFinished_ = bottom.isBool() ? bottom.boolValue() : bottom.asString() == std::optional<std::string>("true");
    pageIndex_ = data["nextIndex"].intValue();
    auto page = QDModel::modelArrayWithJSON<QDCategoryDTOItem>(data["catList"]);
    catArray_.insert(catArray_.end(), page.begin(), page.end());
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDCategoryModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    loadingCategories_ = false;
    loadDataFailed_ = true;
    QDSDKRequestModel::requestDidLoadFailed(request);
}
