// One tile of the browsing history (134 x 183): the picture (134 x 134, the large
// default placeholder until "<pic>_160x160.jpg" has arrived) over a 49-point caption in
// bold grey 12: a shop's title, an item's promotion price, or its price when it has no
// promotion (no currency sign). A touch darkens the picture (black at 0.1) until it ends
// or is cancelled (a table scroll cancels it); lifting the finger opens the record on
// the navigation stack of the screen that shows the tile, with transition style 5:
//
//   shop    → "QDShopSplitViewController" made by name, "setSellerId:", "setShopId:"
//   auction → "QDXItemDetailHomeController" made by name with "initWithItemId:" and
//             wrapped by its class method "wrappedViewController:" (only with a numId)
//
// Both screens belong to other parts and are found by name; without them nothing opens.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDViewsLayout.h"

class RemoteImageView;
class UILabel;

class QDBrowsingHistoryItemView : public QDViewsLayout {
    QD_CLASS(QDBrowsingHistoryItemView, QDViewsLayout)
public:
    static constexpr double kTileWidth = 134, kTileHeight = 183;
    static constexpr double kPictureSide = 134, kCaptionHeight = 49;
    static constexpr double kCaptionFontSize = 12;
    static constexpr double kCaptionWhite = 102.0 / 255;
    static constexpr double kMaskAlpha = 0.1;
    // The picture shown: the record's "pic" with this size suffix.
    static constexpr const char* kPictureSizeSuffix = "_160x160.jpg";
    static constexpr const char* kShopScreenClassName = "QDShopSplitViewController";
    static constexpr const char* kItemDetailHomeClassName = "QDXItemDetailHomeController";

    QDBrowsingHistoryItemView() : QDBrowsingHistoryItemView(Value()) {}
    // initWithInfo: a tile showing the record.
    explicit QDBrowsingHistoryItemView(const Value& info);

    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<QDViewsLayout>& infoView() const { return infoView_; }
    const Value& infoDictionary() const { return infoDictionary_; }
    // Keeps the record, loads its picture and shows its caption by its "type".
    void setInfoDictionary(const Value& info);
    void setShopWithDictionary(const Value& info);
    void setAuctionWithDictionary(const Value& info);

    // The press highlight over the picture (made once).
    void showMask(bool show);
    const std::shared_ptr<UIView>& mask() const { return mask_; }
    // The caption label (nil without a caption).
    std::shared_ptr<UILabel> captionLabel() const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    void setCaption(const std::string& text);
    // Pushes the record's shop or item screen.
    void openInfo();

    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<QDViewsLayout> infoView_;
    std::shared_ptr<UIView> mask_;
    Value infoDictionary_;
};
