// A tile row of the browsing history (183 high): up to six tiles (five in portrait)
// side by side in contentItemView, a single-line QDViewsLayout at x 20, 36 points
// apart and 1024 wide in landscape, 17 apart and 768 wide in portrait. The row's
// tiles are kept and given the new records when the cell shows another row; their
// pictures are let go before reuse. No selection.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDViewsLayout;

class QDXBrowsingHistoryTableViewCell : public TableViewCell {
    QD_CLASS(QDXBrowsingHistoryTableViewCell, TableViewCell)
public:
    static constexpr double kTileRowHeight = 183;
    static constexpr double kTileHolderX = 20;
    static constexpr double kLandscapeTileSpace = 36, kLandscapeHolderWidth = 1024;
    static constexpr double kPortraitTileSpace = 17, kPortraitHolderWidth = 768;

    QDXBrowsingHistoryTableViewCell();

    const std::shared_ptr<QDViewsLayout>& contentItemView() const { return contentItemView_; }

    // As many tiles as records (new ones appended, surplus ones at the end removed),
    // tile i showing record i; then the spacing and width of the orientation.
    void configContentViewWithArray(const Array& records);

    void setObject(std::shared_ptr<NSObject> object) override;
    void prepareForReuse() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kTileRowHeight;
    }

private:
    std::shared_ptr<QDViewsLayout> contentItemView_;
};
