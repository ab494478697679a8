// The cell of an address book row (51 high): the text (normal font, black) over the
// subtitle (little font, grey 136, one line), the check icon of the default address,
// the separator line at the bottom. An item with a one-character status shows the
// check icon for "1" and no arrow; any other item with a tap target shows the arrow
// picture "user_image_accessory". A reused cell shows only what its new item has.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class UIImageView;
class UILabel;

class QDAddressItemCell : public TableLinkedItemCell {
    QD_CLASS(QDAddressItemCell, TableLinkedItemCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr CGRect kTextFrame{{20, 5}, {320, 20}};
    static constexpr CGRect kSubtitleFrame{{20, 28}, {320, 15}};
    static constexpr CGRect kStatusFrame{{358, 15}, {18, 18}};
    static constexpr CGSize kAccessorySize{20, 16};
    static constexpr CGRect kAccessoryImageFrame{{0, 0}, {10, 16}};
    static constexpr const char* kStatusImageName = "custom_cell_selected_icon";
    static constexpr const char* kAccessoryImageName = "user_image_accessory";
    static constexpr const char* kSeparatorImageName = "user_image_separator_line";

    // Always the value 2 cell style.
    QDAddressItemCell();

    const std::shared_ptr<UILabel>& subtitleLabel() const;
    const std::shared_ptr<UIImageView>& statusView() const { return statusView_; }
    void setStatusView(std::shared_ptr<UIImageView> view) { statusView_ = std::move(view); }
    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIImageView> statusView_;
    std::shared_ptr<UIImageView> separatorLineView_;
};
