// One group-buying item in a list row, 256 x 320 points: the picture with the discount
// badge, the name (two lines), the original price struck through, the group price, how
// many have bought, and the state line (about to start, still a chance, sold out,
// ended) with its separator. A button over the whole view hands the item to the view
// controller the view belongs to (didSelectObjectAtIndexPath, no index path); pressed,
// it darkens the view.
//
// Each part is made on first use and sent to the back, so the button stays on top.
// Setting the item the view shows already changes nothing (the picture is not asked
// again); an item without a picture shows the default picture, also in a view that
// showed another item before. A 1-point line along the bottom and up the right edge
// separates neighbouring items. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Platform/UIKit/UIView.h"

class QDViewsLayout;
class RemoteImageView;
class UIButton;
class UIDeleteLineLabel;
class UIImageView;
class UILabel;

class QDXSwarmItemView : public UIView {
    QD_CLASS(QDXSwarmItemView, UIView)
public:
    static constexpr CGSize kSize{256, 320};
    static constexpr const char* kDefaultImageName = "swarm_itemview_default";
    static constexpr const char* kPriceOffImageName = "swarm_itemview_priceoff";
    static constexpr const char* kSeperatorImageName = "swarm_itemView_seperator";
    // The picture asked for: "<fullPicUrl>_250x250.jpg".
    static constexpr const char* kPictureFormat = "%@_250x250.jpg";
    static constexpr const char* kBoughtText = "人已购买";

    // A white 256 x 320 view showing the item (nil: nothing yet).
    QDXSwarmItemView();
    static std::shared_ptr<QDXSwarmItemView> initWithSwarmItem(const std::shared_ptr<QDSwarmItem>& item);

    const std::shared_ptr<QDSwarmItem>& swarmItem() const { return swarmItem_; }
    void setSwarmItem(const std::shared_ptr<QDSwarmItem>& item);
    // The state line and its separator for an itemStatus (1 to 5; others show nothing).
    void setState(int32_t state);
    void setSeperatorVisiable(bool visible);
    // "buttonTouched:": the item goes to the owning controller.
    void buttonTouched(const std::shared_ptr<NSObject>& sender);

    // ----- parts (made on first use)
    std::shared_ptr<RemoteImageView> imageView();
    std::shared_ptr<UILabel> nameLabel();
    std::shared_ptr<UIDeleteLineLabel> originPriceLabel();
    std::shared_ptr<UILabel> priceLabel();
    // The count in the bought line; the line itself is numLayout (count, then "人已购买").
    std::shared_ptr<UILabel> numLabel();
    std::shared_ptr<QDViewsLayout> numLayout();
    std::shared_ptr<UILabel> priceOffLabel();
    std::shared_ptr<UILabel> stateLabel();
    std::shared_ptr<UIImageView> seperator();
    const std::shared_ptr<UIButton>& button() const { return button_; }

    void drawRect(const CGRect& rect) override;

private:
    // Adds a new part behind the others.
    void addPartAtBack(const std::shared_ptr<UIView>& part);

    std::shared_ptr<QDSwarmItem> swarmItem_;
    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIDeleteLineLabel> originPriceLabel_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UILabel> numLabel_;
    std::shared_ptr<UILabel> boughtLabel_;
    std::shared_ptr<QDViewsLayout> numLayout_;
    std::shared_ptr<UIImageView> priceOffBadge_;
    std::shared_ptr<UILabel> priceOffLabel_;
    std::shared_ptr<UILabel> stateLabel_;
    std::shared_ptr<UIImageView> seperator_;
    std::shared_ptr<UIButton> button_;
};
