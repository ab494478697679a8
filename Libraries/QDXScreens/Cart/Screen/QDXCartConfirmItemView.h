// One cart entry inside an order row of the confirmation, 120 points high: its picture
// ("<pic_url>_60x60.jpg" over the large placeholder), title, unit price "￥%@", quantity,
// amount "￥%0.2f" of its promoted total, and its SKU values as tags (QDSkuView, 130
// wide: a tag is the text's width + 6, at least 40, and 130 once that + 6 passes 130).
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class NewCartItem;
class QDViewsLayout;
class RemoteImageView;
class UILabel;

class QDXCartConfirmItemView : public UIView {
    QD_CLASS(QDXCartConfirmItemView, UIView)
public:
    static constexpr double kHeight = 120;
    static constexpr CGRect kImageFrame{{20, 30}, {60, 60}};
    static constexpr CGRect kTitleFrame{{90, 30}, {130, 34}};
    static constexpr CGRect kPriceFrame{{240, 50}, {80, 20}};
    static constexpr CGRect kNumFrame{{375, 50}, {80, 20}};
    static constexpr CGRect kTotalPriceFrame{{465, 50}, {80, 20}};
    static constexpr CGRect kSkuFrame{{90, 70}, {130, 50}};
    static constexpr double kTextFontSize = 14;

    QDXCartConfirmItemView() : UIView(CGRectMake(0, 0, 0, kHeight)) {}
    static std::shared_ptr<QDXCartConfirmItemView> initWithCartItem(const std::shared_ptr<NewCartItem>& item);
    // heighForConfirmItemView
    static double heighForConfirmItemView() { return kHeight; }

    const std::shared_ptr<NewCartItem>& cartItem() const { return cartItem_; }
    // Keeps the entry; makes the subviews once and fills them (the SKU tags anew).
    void setCartItem(std::shared_ptr<NewCartItem> item);

    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& totalPriceLabel() const { return totalPriceLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& numLabel() const { return numLabel_; }
    const std::shared_ptr<QDViewsLayout>& skuView() const { return skuView_; }

private:
    void makeSubviews();

    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> totalPriceLabel_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UILabel> numLabel_;
    std::shared_ptr<QDViewsLayout> skuView_;
    std::shared_ptr<NewCartItem> cartItem_;
};
