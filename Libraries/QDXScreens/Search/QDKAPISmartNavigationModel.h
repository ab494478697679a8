// The category tree of the search site's smart navigation for the current keyword,
// offered by the category panel of the item search screen. The panel sets the
// request's keyword and loads; without a keyword nothing is sent and no callback
// follows. A load while one runs is dropped.
//
// Each answer replaces everything: navigationData is the answer's "data" object,
// navigationType its "navType". Type 1 lists "navCatList"; type 3 lists "navCatList"
// and, in leftCategoryList, "leftCatMapCatetoryList"; any other type lists
// "categoryList". childCategoryListMap holds "navChidCatMap": parent category id to
// its children. A failure keeps the previous answer. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"

class QDKAPISmartNavigationModel : public QDSDKRequestModel {
    QD_CLASS(QDKAPISmartNavigationModel, QDSDKRequestModel)
public:
    using CategoryList = std::vector<std::shared_ptr<QDItemNavCat>>;
    using ChildCategoryMap = std::map<std::string, CategoryList>;

    QDKAPISmartNavigationModel();
    ~QDKAPISmartNavigationModel() override;

    // Not needing a session, sort code 0, 20 to a page.
    const std::shared_ptr<KAPISmartNavigationRequest>& searchRequest() const { return searchRequest_; }

    // Both arguments are ignored; the request's page is left as it is.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The answer's "data" object as it came (an empty dictionary before the first answer
    // or when the answer had none).
    const Value& navigationData() const { return navigationData_; }
    int32_t navigationType() const { return navigationType_; }
    const CategoryList& categoryList() const { return categoryList_; }
    const CategoryList& leftCategoryList() const { return leftCategoryList_; }
    const ChildCategoryMap& childCategoryListMap() const { return childCategoryListMap_; }

private:
    std::shared_ptr<KAPISmartNavigationRequest> searchRequest_;
    Value navigationData_ = Value(Dictionary());
    int32_t navigationType_ = 0;
    CategoryList categoryList_, leftCategoryList_;
    ChildCategoryMap childCategoryListMap_;
};
