// Shows a QDPrepaidAmountItem: one button per face value, three to a line. The button
// of face value g is 116 × 37 at ((g mod 3) × 128 + 10, (g div 3) × 47 + 20), tagged g,
// titled with the face name (normal font, grey 136) over the stretched
// "detail_item_sku_field" picture ("..._selected" while pressed, and behind the chosen
// button). A tap performs the item's selector on its delegate with the button; touching
// a button down marks it as the chosen one (changeImage:). The row is
// ⌈n ÷ 3⌉ × 47 + 30 high for n face values, with the separator line 3 points above its
// bottom; it shows no accessory and no selection. Setting the item it already shows
// does nothing.
#pragma once

#include <memory>
#include <vector>

#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

class UIButton;
class UIImage;
class UIImageView;

class QDPrepaidAmountCell : public TableSubtitleItemCell {
    QD_CLASS(QDPrepaidAmountCell, TableSubtitleItemCell)
public:
    static constexpr int kButtonsPerLine = 3;
    static constexpr double kButtonWidth = 116;
    static constexpr double kButtonHeight = 37;
    static constexpr double kButtonStepX = 128;
    static constexpr double kButtonStepY = 47;
    static constexpr double kButtonsLeft = 10;
    static constexpr double kButtonsTop = 20;
    static constexpr double kRowPadding = 30;
    static constexpr double kSeparatorAboveBottom = 3;
    static constexpr const char* kFieldImageName = "detail_item_sku_field";
    static constexpr const char* kSelectedFieldImageName = "detail_item_sku_field_selected";

    QDPrepaidAmountCell();

    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    // Every button gets the plain background, the given one the chosen background.
    void changeImage(const std::shared_ptr<NSObject>& button);
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

    // The row height for n face values.
    static double rowHeightForFaceValueCount(size_t count);

private:
    std::shared_ptr<UIImageView> separatorLineView_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
