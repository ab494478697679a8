// The older paged category browser: each loadCategoryForCatId() asks the gateway
// ("com.quenda.search.api.getCategory") for the next 20 sub-categories from the page
// index the server last returned, and appends them to catArray until the server says it
// reached the bottom. A failed page may be asked for again by a later load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDCategoryModel : public QDSDKRequestModel {
    QD_CLASS(QDCategoryModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.search.api.getCategory";

    QDCategoryModel() = default;
    ~QDCategoryModel() override;

    // Nothing once finished or while a page loads.
    void loadCategoryForCatId(const std::string& catId);
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::shared_ptr<QDCategoryDTOItem>>& catArray() const { return catArray_; }
    bool loadFinished() const { return loadFinished_; }
    bool loadDataSuccess() const { return loadDataSuccess_; }
    bool loadDataFailed() const { return loadDataFailed_; }
    int32_t pageIndex() const { return pageIndex_; }

private:
    std::shared_ptr<KAPIRequest> request_;
    std::vector<std::shared_ptr<QDCategoryDTOItem>> catArray_;
    bool loadFinished_ = false, loadDataSuccess_ = false, loadDataFailed_ = false;
    bool loadingCategories_ = false;
    int32_t pageIndex_ = 0;
};
