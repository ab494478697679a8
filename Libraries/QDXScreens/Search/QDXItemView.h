// One tile of the item result list's grid mode: the item's square picture, its title
// in two centred lines, and under it the former price struck through followed by the
// price, centred together (the former price only when there is one).
//
// refreshDisplay fills the tile from auction: the picture asked at imageSize
// (pic_url + "_160x160.jpg" by default), the title, and the prices (priceWithRate,
// else promotionPrice, else a reservePrice other than the price is the former price).
//
// Layout, with w the tile's width and s = imageViewSize: picture (floor((w - s) / 2),
// 10, s, s); title (same x, s + 30, s, 36); the two prices at y s + 66, 18 high,
// 2 apart when the former price shows.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/UIKit/UIView.h"

class RemoteImageView;
class UIDeleteLineLabel;
class UILabel;

class QDXItemView : public UIView {
    QD_CLASS(QDXItemView, UIView)
public:
    static constexpr uint32_t kDefaultImageSize = 160;
    static constexpr uint32_t kDefaultImageViewSize = 132;

    QDXItemView() : QDXItemView(CGRectZero) {}
    explicit QDXItemView(const CGRect& frame);

    const std::shared_ptr<QDWapItem>& auction() const { return auction_; }
    void setAuction(std::shared_ptr<QDWapItem> auction) { auction_ = std::move(auction); }
    // The side of the square picture asked of the picture server.
    uint32_t imageSize() const { return imageSize_; }
    void setImageSize(uint32_t size) { imageSize_ = size; }
    // The side of the picture on screen.
    uint32_t imageViewSize() const { return imageViewSize_; }
    void setImageViewSize(uint32_t size);

    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UIDeleteLineLabel>& originalPriceLabel() const { return originalPriceLabel_; }

    void refreshDisplay();
    void layoutSubviews() override;

private:
    std::shared_ptr<QDWapItem> auction_;
    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_;
    std::shared_ptr<UIDeleteLineLabel> originalPriceLabel_;
    uint32_t imageSize_ = kDefaultImageSize;
    uint32_t imageViewSize_ = kDefaultImageViewSize;
};
