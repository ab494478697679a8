// A row of the item result list's grid mode: one QDXItemView tile per item of its
// QDItemListTableItem, each under a transparent button. Rows are 270 points high and
// have no selection style.
//
// Tiles are imageViewSize (160) wide and as high as the row. With W the cell's width
// less 40, s the tile width and n the row item's numberOfItems, tile i stands at
// x 20 + i (d + s), where d = 20 for n < 2 and (W - s n) / (n - 1) otherwise: full rows
// spread over the whole width, and a shorter last row keeps the places of the rows
// above. A null item leaves its place empty. The list asks tilesFittingRowWidth how
// many tiles a row of its width holds, so tiles never cover one another.
//
// A reused cell clears its pictures and forgets its row, so the row it shows next is
// filled again (also when it is the same row).
//
// A tap on a tile sends qdAuctionDidSelected: with its item to the nearest view
// controller up the cell's responder chain, when that controller answers it (the list
// screen opens the item there).
#pragma once

#include <memory>
#include <vector>

#include "QDItemListTableItem.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDXItemView;
class UIButton;

class QDXMultiItemViewCell : public TableViewCell {
    QD_CLASS(QDXMultiItemViewCell, TableViewCell)
public:
    static constexpr double kRowHeight = 270;
    static constexpr uint32_t kTileImageViewSize = 160;
    static constexpr const char* kAuctionDidSelectedSelector = "qdAuctionDidSelected:";

    QDXMultiItemViewCell();

    // How many tiles a row of this width holds side by side with at least 10 points
    // between them: at most `wanted`, never fewer than one.
    static uint32_t tilesFittingRowWidth(double rowWidth, uint32_t wanted);

    const std::shared_ptr<QDItemListTableItem>& listItem() const { return listItem_; }
    const QDItemListTableItem::Items& auctions() const { return auctions_; }
    // Keeps the items and refreshes the tiles.
    void setAuctions(QDItemListTableItem::Items auctions);
    const std::vector<std::shared_ptr<QDXItemView>>& itemViews() const { return itemViews_; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

    // Another row item: kept as listItem, and its items given to setAuctions.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

    // The touch-up-inside action of the tiles' buttons.
    void auctionButtonClicked(const std::shared_ptr<NSObject>& sender);

private:
    void refresh();

    std::shared_ptr<QDItemListTableItem> listItem_;
    QDItemListTableItem::Items auctions_;
    std::vector<std::shared_ptr<QDXItemView>> itemViews_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
