// Shows a QDTraceMultipleOrdersItem: a horizontally scrolling strip (12 points in from
// both sides, 58 high) of 46 × 46 pictures, one per URL of imagesArray, 58 apart, each
// the URL + "_100x100.jpg" with the app's large default picture until it arrives; with
// needBorder the pictures sit 12 points lower in a 2-point grey frame on white. The
// base cell's own picture is not used. 70 high with the frame, 58 without. Setting the
// item it shows does nothing.
#pragma once

#include <memory>
#include <vector>

#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

class RemoteImageView;
class UIScrollView;

class QDTraceMultipleOrdersCell : public TableSubtitleItemCell {
    QD_CLASS(QDTraceMultipleOrdersCell, TableSubtitleItemCell)
public:
    static constexpr double kFramedRowHeight = 70;
    static constexpr double kRowHeight = 58;
    static constexpr double kPictureStep = 58;

    QDTraceMultipleOrdersCell();

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<RemoteImageView>>& pictureViews() const { return pictureViews_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIScrollView> scrollView_;
    std::vector<std::shared_ptr<RemoteImageView>> pictureViews_;
};
