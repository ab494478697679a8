// Shows a QDTraceSingleOrderItem, the one ordered item of a trade: its picture (the
// item's picture URL + "_100x100.jpg", the app's large default picture until it
// arrives) with the title over two lines and the SKU text beside it, 12-point grey, on
// a clear content view; with needBorder in a 2-point grey frame on white and 12 points
// lower. The base cell's own picture is not used. 70 high with the frame, 58 without.
// Setting the item it shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

class RemoteImageView;

class QDTraceSingleOrderCell : public TableSubtitleItemCell {
    QD_CLASS(QDTraceSingleOrderCell, TableSubtitleItemCell)
public:
    static constexpr double kFramedRowHeight = 70;
    static constexpr double kRowHeight = 58;

    QDTraceSingleOrderCell();

    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<RemoteImageView> pictureView_;
    bool needBorder_ = false;
};
