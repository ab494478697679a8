// Shows a QDTraceStatusItem, the logistics line of a shipped trade in the bought-trades
// list: the text in the 14-point small font in orange (255, 71, 4), a faint selected
// background, a stretched separator line near the bottom and, only when a waybill
// exists (haveOutSid), an arrow at the right. 51 high. Setting the item it shows does
// nothing unless its text or waybill flag changed since.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UIImageView;

class QDTraceStatusCell : public TableTextItemCell {
    QD_CLASS(QDTraceStatusCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr const char* kSeparatorImageName = "common_tableview_seperator";
    static constexpr const char* kArrowImageName = "icon_arrows_right";

    QDTraceStatusCell();

    const std::shared_ptr<UIImageView>& separatorView() const { return separatorView_; }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UIImageView> separatorView_;
    std::shared_ptr<UIImageView> arrowView_;
    std::string shownText_;
    bool shownHaveOutSid_ = false;
};
