// The rows of a favourites list: one per loaded entry of the favourites model, then,
// while the list is not finished, a loading row (a more item "loading", shown by
// LoadingPromptTableViewCell) whose display asks for the next page. Entry rows can be
// deleted: the model hears of it (didDeleteObjectAtIndexPath, which the screen
// answers), loses the entry, and the row fades out. The loading row cannot be deleted.
// A failed load that keeps the rows takes the loading row away until the next load ends.
// The empty overlay: "fav_bg_empty.png", "没有宝贝" or "没有店铺", and
// "您的收藏夹还是空的，先去随便逛逛吧".
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDXScreens/Search/QDFavoriteItemListModel.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class QDFavoriteDataSource : public TableViewDataSource {
    QD_CLASS(QDFavoriteDataSource, TableViewDataSource)
public:
    static constexpr const char* kLoadingRowObject = "loading";
    static constexpr const char* kEmptyImageURL = "bundle://fav_bg_empty.png";
    static constexpr const char* kEmptyItemsTitle = "没有宝贝";
    static constexpr const char* kEmptyShopsTitle = "没有店铺";
    static constexpr const char* kEmptySubtitle = "您的收藏夹还是空的，先去随便逛逛吧";

    QDFavoriteDataSource() = default;
    // initWithType: 1 items, anything else shops.
    explicit QDFavoriteDataSource(int32_t type) : favType_(type) {}

    int32_t favType() const { return favType_; }
    // Made on first use: "1" for type 1, else "0".
    const std::shared_ptr<QDFavoriteItemListModel>& favListModel();
    std::shared_ptr<Model> model() override { return favListModel(); }
    // The row of the loading row (the entry count), or -1 while the list is finished
    // (or its last load failed).
    int64_t loadingRow();

    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
    void tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                            const NSIndexPath& indexPath) override;
    void tableViewDidLoadModel(UITableView* tableView) override { loadFailed_ = false; }
    bool tableViewDidFailLoadKeepingRows(UITableView* tableView) override;

    std::shared_ptr<UIImage> imageForEmpty() override;
    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override { return kEmptySubtitle; }

private:
    int32_t favType_ = 1;
    std::shared_ptr<QDFavoriteItemListModel> favListModel_;
    std::shared_ptr<NSObject> loadingObject_;
    bool loadFailed_ = false;
};
