// A shop's own item categories ("com.quenda.search.api.getCatInfoInShop", version
// "1.0", "sellerId"). The request is built on the first load from the sellerId of that
// moment and sent again unchanged by later loads; a load while it runs is dropped. An
// answer replaces shopCatArray with the "cats" tree (sub-categories in subCats); a
// failure keeps it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDShopCateModel : public QDSDKRequestModel {
    QD_CLASS(QDShopCateModel, QDSDKRequestModel)
public:
    using CategoryList = std::vector<std::shared_ptr<QDShopCategory>>;
    static constexpr const char* kMethod = "com.quenda.search.api.getCatInfoInShop";
    static constexpr const char* kVersion = "1.0";

    // initWithSellerId:
    explicit QDShopCateModel(std::optional<std::string> sellerId = std::nullopt);
    ~QDShopCateModel() override;

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    void setSellerId(std::optional<std::string> value) { sellerId_ = std::move(value); }
    const CategoryList& shopCatArray() const { return shopCatArray_; }
    void setShopCatArray(CategoryList list) { shopCatArray_ = std::move(list); }
    // nullptr until the first load.
    const std::shared_ptr<KAPIRequest>& shopCatRequest() const { return shopCatRequest_; }

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    std::optional<std::string> sellerId_;
    CategoryList shopCatArray_;
    std::shared_ptr<KAPIRequest> shopCatRequest_;
};
