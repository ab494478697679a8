// One seller order of the confirmation: its entries one under another
// (QDXCartConfirmItemView, 120 points each) on the blue backdrop, and the shipping
// button (the chosen post mode's text, centred vertically at x 580). The button opens
// a pop-up of the order's post modes to its left, centred on the button's upper edge,
// in the screen's view over a window-sized transparent button, so that any tap outside
// closes it; the button again closes it too. Choosing a mode sets the button's title,
// makes it the order's mode and has the screen show the new total (no request).
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class NewCartOrderItem;
class QDCartOrderPostMode;
class UIButton;

class QDXCartConfirmCell : public TableViewCell {
    QD_CLASS(QDXCartConfirmCell, TableViewCell)
public:
    static constexpr const char* kBackgroundImageName = "image_background_blue.png";
    static constexpr const char* kShippingImageName = "button_bg_image_blue1";
    static constexpr const char* kShippingHighlightedImageName = "button_bg_image_blue2";
    static constexpr UIEdgeInsets kShippingCapInsets{0, 46, 0, 46};
    static constexpr double kShippingX = 580, kShippingWidth = 112, kShippingFontSize = 14;
    static constexpr const char* kPopUpLeftImageName = "cart_confirm_cell_post_Bg_left.png";
    static constexpr const char* kPopUpRightImageName = "cart_confirm_cell_post_right.png";
    static constexpr const char* kPopUpMiddleImageName = "cart_confirm_cell_post_Bg.png";
    static constexpr const char* kOptionHighlightImageName = "cart_confirm_post_highlightBg";
    static constexpr const char* kOptionSeparatorImageName = "cart_confirm_cell_post_sperator";
    static constexpr double kOptionWidth = 73, kPopUpHeight = 63, kPopUpGap = 15, kOptionFontSize = 14;
    static constexpr const char* kFreeShippingText = "免运费";
    static constexpr const char* kFeeFormat = "%0.2f 元";

    QDXCartConfirmCell();
    ~QDXCartConfirmCell() override;

    const std::shared_ptr<NewCartOrderItem>& cartOrderItem() const { return cartOrderItem_; }
    const std::shared_ptr<UIButton>& shippingButton() const { return shippingButton_; }
    // The pop-up of the current order's modes, made on first use.
    const std::shared_ptr<UIView>& postModelView();
    const std::shared_ptr<UIButton>& hideBtn() const { return hideBtn_; }
    bool isPostModelViewShown() const;

    // 120 for each entry of an order; 0 for anything else.
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
    void setObject(std::shared_ptr<NSObject> object) override;
    void prepareForReuse() override;

    // ----- actions (registered)
    // Opens the pop-up, or closes it when it shows.
    void showPostModelView(const std::shared_ptr<NSObject>& sender);
    // An option of the pop-up (its tag is the mode's index + 1).
    void postModelSelected(const std::shared_ptr<NSObject>& sender);
    // Makes the mode the order's through the screen's helper.
    void setDefaultPostMode(const std::shared_ptr<QDCartOrderPostMode>& mode);

private:
    // Takes the pop-up and the transparent button off the screen and forgets the pop-up.
    void dropPostModelView();
    std::shared_ptr<UIView> makePostModelView() const;

    std::shared_ptr<UIView> postModelView_;
    std::shared_ptr<UIButton> hideBtn_;
    std::shared_ptr<UIButton> shippingButton_;
    std::shared_ptr<NewCartOrderItem> cartOrderItem_;
    std::shared_ptr<UIView> backgroundImageView_;
};
