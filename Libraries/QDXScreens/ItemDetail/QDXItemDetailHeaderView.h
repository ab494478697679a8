// The header of an item's tab bar: the title (two lines at most), the price (with the
// former price struck through during a promotion) and a row of action buttons, share,
// favourite and, when the item can go into the cart, add to cart. Taps on the buttons
// go to the delegate as types 0 share, 1 favourite, 2 add to cart.
//
//   auto header = std::make_shared<QDXItemDetailHeaderView>(CGRectMake(0, 0, 700, 100));
//   header->setDelegate(tabBar);               // not retained
//   header->setItemDetailModel(model);         // texts and buttons for the loaded item
//   header->setFaved(checker->isCollected());
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDKapiItemDetailModel;
class QDXItemDetailHeaderView;
class UIDeleteLineLabel;
class UILabel;

class QDXItemDetailHeaderViewDelegate {
public:
    virtual ~QDXItemDetailHeaderViewDelegate() = default;
    // Type 0 share, 1 favourite, 2 add to cart.
    virtual void itemDetailHeaderViewActionWithType(QDXItemDetailHeaderView* headerView, int type) {}
};

class QDXItemDetailHeaderView : public UIView, public SegmentedControlDelegate {
    QD_CLASS(QDXItemDetailHeaderView, UIView)
public:
    enum ActionType : int { kActionShare = 0, kActionFavourite = 1, kActionAddToCart = 2 };

    static constexpr CGSize kSegmentSize{69, 33};
    static constexpr double kSegmentRightMargin = 18;
    static constexpr double kSegmentTop = 30;
    static constexpr double kTitleTop = 14;
    static constexpr double kTitleHeight = 56;
    static constexpr double kPriceTop = 70;
    static constexpr double kOriginPriceGap = 10;
    static constexpr double kTitleFontSize = 20;
    static constexpr double kPriceFontSize = 30;
    static constexpr const char* kDividerImageURL = "bundle://sort_segment_divider.png";
    static constexpr const char* kShareImageURL = "bundle://item_share_button_image.png";
    static constexpr const char* kFavImageURL = "bundle://item_fav_button_image.png";
    static constexpr const char* kFavedImageURL = "bundle://detail_item_faved.png";
    static constexpr const char* kAddToCartImageURL = "bundle://item_addtocart_button_image.png";

    QDXItemDetailHeaderView() : QDXItemDetailHeaderView(CGRectZero) {}
    explicit QDXItemDetailHeaderView(const CGRect& frame);

    const std::shared_ptr<UILabel>& itemTitleLabel() const { return itemTitleLabel_; }
    const std::shared_ptr<UILabel>& itemPriceLabel() const { return itemPriceLabel_; }
    const std::shared_ptr<UIDeleteLineLabel>& deletedPriceLabel() const { return deletedPriceLabel_; }
    const std::shared_ptr<QDSegmentActionControl>& actionSegmentControl() const { return actionSegmentControl_; }
    QDXItemDetailHeaderViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDXItemDetailHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool canCart() const { return canCart_; }
    bool isFaved() const { return isFaved_; }
    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }

    // Texts and buttons for the item (nothing for the same model).
    void setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model);
    // The favourite button shows the collected picture, or the plain one.
    void setFaved(bool faved);
    void setTitle(const std::string& title);
    void setPrice(const std::string& price);
    void setOriginPrice(const std::string& price);

    void layoutSubviews() override;

    // ----- SegmentedControlDelegate
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* control, int index) override;
    void touchDownAtSegmentIndex(int index) override {}
    void touchUpInsideSegmentIndex(int index) override;

private:
    std::shared_ptr<UILabel> itemTitleLabel_;
    std::shared_ptr<UILabel> itemPriceLabel_;
    std::shared_ptr<UIDeleteLineLabel> deletedPriceLabel_;
    std::shared_ptr<QDSegmentActionControl> actionSegmentControl_;
    WeakDelegate<QDXItemDetailHeaderViewDelegate> delegate_;
    bool canCart_ = true;
    bool isFaved_ = false;
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
};
