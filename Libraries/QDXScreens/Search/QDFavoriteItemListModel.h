// The user's favourites of one kind ("1" items, "0" shops), 21 to a page
// ("com.quenda.favorite.api.getCollects", version "1.0"). Pages accumulate in
// favoriteItemList until a page of fewer than 21 entries sets isFinishLoadFav; after
// that loadMore sends nothing until reset. A model of any other kind never sends.
//
// Each request carries the page it asked for in its userInfo ("currentPage"); an answer
// for a page the list already covers is dropped, so a page is never appended twice.
// The first page appended sets totalCount from "total_results". A failure changes
// nothing. A load while one runs is dropped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDFavoriteItemListModel : public QDSDKRequestModel {
    QD_CLASS(QDFavoriteItemListModel, QDSDKRequestModel)
public:
    using FavoriteList = std::vector<std::shared_ptr<QDFavoriteItem>>;
    static constexpr const char* kMethod = "com.quenda.favorite.api.getCollects";
    static constexpr const char* kVersion = "1.0";
    static constexpr uint32_t kPageSize = 21;

    // initWithFavoriteType:
    explicit QDFavoriteItemListModel(std::string favoriteType);
    ~QDFavoriteItemListModel() override;

    const std::string& favoriteType() const { return favoriteType_; }
    const FavoriteList& favoriteItemList() const { return favoriteItemList_; }
    bool isFinishLoadFav() const { return isFinishLoadFav_; }
    void setIsFinishLoadFav(bool value) { isFinishLoadFav_ = value; }
    // Takes the entry at the index out of the list (nothing beyond its end).
    void removeFavoriteItemAtIndex(size_t index) {
        if (index < favoriteItemList_.size()) favoriteItemList_.erase(favoriteItemList_.begin() + index);
    }
    uint32_t pageSize() const override { return kPageSize; }

    // The base's reset, then the list emptied, currentPage and totalCount 0, not finished.
    void reset() override;
    // Both arguments are ignored: asks for page currentPage + 1.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::string favoriteType_;
    FavoriteList favoriteItemList_;
    bool isFinishLoadFav_ = false;
    std::shared_ptr<KAPIRequest> request_;
};
