/*
 * Draws one group-buying item as a tappable tile. The tile shows a picture with a discount badge,
 * the name, the struck-out original price, the sale price, the sold count followed by a fixed
 * text, and a state line with a separator. Each part is made on first use and sent behind the
 * full-size transparent button, so taps always reach the button. setSwarmItem fills every part
 * from the item, or from an empty item when given none. A tap hands the item to the nearest
 * TableViewController as a selection, and drawRect adds a one-point border on the bottom and right
 * edges.
 */
#include "QDXSwarmItemView.h"

#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

// Registering the selector lets the "buttonTouched:" action named in the constructor reach the
// member.
QD_REGISTER_CLASS(QDXSwarmItemView, b) { b.selector("buttonTouched:", &QDXSwarmItemView::buttonTouched); }

namespace {

constexpr CGRect kSwarmPictureFrame{{16, 16}, {224, 150}};
constexpr CGRect kSwarmNameFrame{{16, 166}, {224, 54}};
constexpr CGRect kSwarmOriginPriceFrame{{16, 220}, {112, 19}};
constexpr CGRect kSwarmPriceFrame{{16, 233}, {112, 24}};
// The count group sits on the sale price's line (y 233), from x 144 to x 256.
constexpr double kSwarmNumLayoutX = 144;
constexpr CGSize kSwarmNumLayoutSize{112, 28};
constexpr double kSwarmNumLabelHeight = 28;
// The state line runs from y 259 to the bottom, and the separator sits one point below its top, at
// 260.
constexpr double kSwarmStateY = 259;
constexpr double kSwarmSeperatorY = 260;
constexpr double kSwarmFontSize = 14;
constexpr double kSwarmLargeFontSize = 18;
constexpr const char* kSwarmPriceFontName = "arial black";
// The pressed tile is covered with black at 10% opacity.
constexpr double kSwarmPressedAlpha = 0.1;

// Greys of the item's texts (white levels of 255) and the border between items.
constexpr double kSwarmNameWhite = 102.0 / 255;
constexpr double kSwarmLightWhite = 153.0 / 255;
constexpr double kSwarmCountWhite = 34.0 / 255;
constexpr double kSwarmBorderWhite = 238.0 / 255;

// Channels are given out of 255: (255, 96, 0) becomes (1, about 0.376, 0).
std::shared_ptr<UIColor> swarmRGB(int r, int g, int b) { return UIColor::colorWithRedGreenBlueAlpha(r / 255.0, g / 255.0, b / 255.0, 1); }
std::shared_ptr<UIColor> swarmGrey(double white) { return UIColor::colorWithWhiteAlpha(white, 1); }

std::shared_ptr<UILabel> swarmLabel(const CGRect& frame, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour,
                                    UITextAlignment alignment) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(alignment);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// Makes a label as wide as its text (its height kept).
void fitSwarmLabelWidth(UILabel& label) {
    CGRect frame = label.frame();
    // The width is measured in the label's own font, so the font must be set before this runs; the
    // height is left as it was.
    frame.size.width = sizeWithFont(label.text(), *label.font()).width;
    label.setFrame(frame);
}

// The state line of each itemStatus: text and colour; the separator shows with a text.
struct SwarmStateLook {
    const char* text;
    int r, g, b;
};

// Any status not listed, such as 0 or 2, gets an empty text, which setState turns into a hidden
// separator.
SwarmStateLook swarmStateLook(int32_t state) {
    constexpr int grey = 153;
    switch (state) {
        case 1: return {"即将开始...", 90, 178, 50};
        case 3: return {"还有机会！", 31, 166, 182};
        case 4: return {"卖光了！", grey, grey, grey};
        case 5: return {"团购结束", grey, grey, grey};
        default: return {"", grey, grey, grey};
    }
}

}  // namespace

QDXSwarmItemView::QDXSwarmItemView() : UIView(CGRectMake(0, 0, kSize.width, kSize.height)) {
    setBackgroundColor(UIColor::whiteColor());
    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    button_->setFrame(bounds());
    button_->setBackgroundColor(UIColor::clearColor());
    // A plain-colour image serves as the highlighted background, so the whole tile darkens while
    // pressed.
    button_->setBackgroundImageForState(UIImageQDDefaultImage::imageWithColor(UIColor::colorWithWhiteAlpha(0, kSwarmPressedAlpha)),
                                        UIControlStateHighlighted);
    // The target is the view itself, and the action resolves through the selector registered
    // above.
    button_->addTargetActionForControlEvents(this, "buttonTouched:", UIControlEventTouchUpInside);
    addSubview(button_);
}

std::shared_ptr<QDXSwarmItemView> QDXSwarmItemView::initWithSwarmItem(const std::shared_ptr<QDSwarmItem>& item) {
    auto view = std::make_shared<QDXSwarmItemView>();
    view->setSwarmItem(item);
    return view;
}

void QDXSwarmItemView::addPartAtBack(const std::shared_ptr<UIView>& part) {
    // Each part goes under every existing subview, so the button added in the constructor stays on
    // top and keeps receiving taps.
    addSubview(part);
    sendSubviewToBack(part);
}

// ---------------------------------------------------------------- parts

std::shared_ptr<RemoteImageView> QDXSwarmItemView::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<RemoteImageView>(kSwarmPictureFrame);
        // The pictures come square and the place is wide: shown whole, never stretched.
        imageView_->setContentMode(UIViewContentModeScaleAspectFit);
        RemoteImageViewQDXDefaultImage::setQDXDefaultImageBacGroundColor(*imageView_, kDefaultImageName,
                                                                         UIColor::whiteColor());
        addPartAtBack(imageView_);
    }
    return imageView_;
}

std::shared_ptr<UILabel> QDXSwarmItemView::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = swarmLabel(kSwarmNameFrame, UIFont::systemFontOfSize(kSwarmFontSize), swarmGrey(kSwarmNameWhite),
                                UITextAlignmentCenter);
        // Two lines fit in the 54-point-high frame.
        nameLabel_->setNumberOfLines(2);
        addPartAtBack(nameLabel_);
    }
    return nameLabel_;
}

std::shared_ptr<UIDeleteLineLabel> QDXSwarmItemView::originPriceLabel() {
    if (!originPriceLabel_) {
        originPriceLabel_ = std::make_shared<UIDeleteLineLabel>(kSwarmOriginPriceFrame);
        originPriceLabel_->setFont(UIFont::systemFontOfSize(kSwarmFontSize));
        originPriceLabel_->setTextColor(swarmGrey(kSwarmLightWhite));
        originPriceLabel_->setTextAlignment(UITextAlignmentLeft);
        originPriceLabel_->setBackgroundColor(UIColor::clearColor());
        addPartAtBack(originPriceLabel_);
    }
    return originPriceLabel_;
}

std::shared_ptr<UILabel> QDXSwarmItemView::priceLabel() {
    if (!priceLabel_) {
        priceLabel_ = swarmLabel(kSwarmPriceFrame, UIFont::fontWithNameSize(kSwarmPriceFontName, kSwarmLargeFontSize),
                                 swarmRGB(255, 96, 0), UITextAlignmentLeft);
        addPartAtBack(priceLabel_);
    }
    return priceLabel_;
}

std::shared_ptr<QDViewsLayout> QDXSwarmItemView::numLayout() {
    if (!numLayout_) {
        numLayout_ = std::make_shared<QDViewsLayout>(
            CGRectMake(kSwarmNumLayoutX, kSwarmPriceFrame.origin.y, kSwarmNumLayoutSize.width, kSwarmNumLayoutSize.height));
        // With no spacing, the count and its text sit directly side by side.
        numLayout_->setViewSpace(0);
        // Both labels start 0 wide. The fixed text is fitted once below, and the count is fitted
        // for each item in setSwarmItem.
        numLabel_ = swarmLabel(CGRectMake(0, 0, 0, kSwarmNumLabelHeight), UIFont::boldSystemFontOfSize(kSwarmFontSize),
                               swarmGrey(kSwarmCountWhite), UITextAlignmentCenter);
        numLayout_->addSubview(numLabel_);
        boughtLabel_ = swarmLabel(CGRectMake(0, 0, 0, kSwarmNumLabelHeight), UIFont::systemFontOfSize(kSwarmFontSize),
                                  swarmGrey(kSwarmLightWhite), UITextAlignmentCenter);
        boughtLabel_->setText(kBoughtText);
        fitSwarmLabelWidth(*boughtLabel_);
        numLayout_->addSubview(boughtLabel_);
        addPartAtBack(numLayout_);
    }
    return numLayout_;
}

std::shared_ptr<UILabel> QDXSwarmItemView::numLabel() {
    // numLabel_ is only made inside numLayout, so the layout must exist before the label is read.
    numLayout();
    return numLabel_;
}

std::shared_ptr<UILabel> QDXSwarmItemView::priceOffLabel() {
    if (!priceOffLabel_) {
        auto picture = imageView();
        priceOffBadge_ = std::make_shared<UIImageView>(UIImage::imageNamed(kPriceOffImageName));
        const CGSize badge = priceOffBadge_->frame().size;
        const CGSize area = picture->bounds().size;
        // The badge takes the picture's bottom-right corner: for the 224 × 150 picture and a 60 ×
        // 40 badge, it sits at (164, 110).
        const CGRect frame = CGRectMake(area.width - badge.width, area.height - badge.height, badge.width, badge.height);
        priceOffBadge_->setFrame(frame);
        picture->addSubview(priceOffBadge_);
        priceOffLabel_ = swarmLabel(frame, UIFont::fontWithNameSize(kSwarmPriceFontName, kSwarmLargeFontSize),
                                    UIColor::whiteColor(), UITextAlignmentCenter);
        // The label takes the badge's frame and is added after it, so the discount draws over the
        // badge.
        picture->addSubview(priceOffLabel_);
    }
    return priceOffLabel_;
}

std::shared_ptr<UILabel> QDXSwarmItemView::stateLabel() {
    if (!stateLabel_) {
        const CGSize size = bounds().size;
        // The label is as high as what is left below y 259.
        stateLabel_ = swarmLabel(CGRectMake(0, kSwarmStateY, size.width, size.height - kSwarmStateY),
                                 UIFont::systemFontOfSize(kSwarmLargeFontSize), swarmGrey(kSwarmLightWhite),
                                 UITextAlignmentCenter);
        addPartAtBack(stateLabel_);
    }
    return stateLabel_;
}

std::shared_ptr<UIImageView> QDXSwarmItemView::seperator() {
    if (!seperator_) {
        seperator_ = std::make_shared<UIImageView>(UIImage::imageNamed(kSeperatorImageName));
        const CGSize own = seperator_->frame().size;
        // The separator keeps its image's size and is centred across the tile.
        seperator_->setFrame(CGRectMake((bounds().size.width - own.width) / 2, kSwarmSeperatorY, own.width, own.height));
        addPartAtBack(seperator_);
    }
    return seperator_;
}

// ---------------------------------------------------------------- filling

void QDXSwarmItemView::setSwarmItem(const std::shared_ptr<QDSwarmItem>& item) {
    // The same pointer, or an item equal to the current one, changes nothing, so the picture is
    // not fetched again. A second nil also returns here.
    if (item == swarmItem_ || (item && item->isEqual(swarmItem_))) return;
    swarmItem_ = item;
    // No item shows as an item without values.
    auto none = item ? nullptr : std::make_shared<QDSwarmItem>();
    const QDSwarmItem& shown = item ? *item : *none;

    // A view reused for an item without a picture must not keep the last item's.
    auto picture = imageView();
    const std::string url = QDDataItem::textOrEmpty(shown.fullPicUrl());
    picture->unsetImage();
    // An item with no picture URL gets an empty path rather than the format applied to an empty
    // string.
    picture->setUrlPath(url.empty() ? std::string() : NSString::stringWithFormat(kPictureFormat, url));

    nameLabel()->setText(QDDataItem::textOrEmpty(shown.long_name));

    auto origin = originPriceLabel();
    // Prices are stored in hundredths: 1990 shows as "￥19.90".
    origin->setText(NSString::stringWithFormat("￥%0.2f", shown.original_price / 100.0));
    fitSwarmLabelWidth(*origin);
    priceLabel()->setText(NSString::stringWithFormat("￥%0.2f", shown.activity_price / 100.0));

    auto count = numLabel();
    count->setText(NSString::stringWithFormat("%d", shown.sold_count));
    fitSwarmLabelWidth(*count);
    // The layout drops what does not fit; a long count must not cost later items the text.
    if (!boughtLabel_->superview()) numLayout_->addSubview(boughtLabel_);
    // The layout is redone for the new count width.
    numLayout_->setNeedsLayout();

    // The state is set before the badge, and it decides whether the separator shows.
    setState(shown.itemStatus());
    // The discount text is read as a number and shown with one decimal: "7.5" becomes "7.5折".
    priceOffLabel()->setText(NSString::stringWithFormat("%.1f折", Value(QDDataItem::textOrEmpty(shown.discount)).floatValue()));
}

void QDXSwarmItemView::setState(int32_t state) {
    const SwarmStateLook look = swarmStateLook(state);
    auto label = stateLabel();
    label->setText(look.text);
    label->setTextColor(swarmRGB(look.r, look.g, look.b));
    // The separator shows only when the state has text: it shows for status 3 and is hidden for
    // status 2.
    setSeperatorVisiable(*look.text != '\0');
}

void QDXSwarmItemView::setSeperatorVisiable(bool visible) { seperator()->setHidden(!visible); }

void QDXSwarmItemView::buttonTouched(const std::shared_ptr<NSObject>&) {
    // A tile with no item ignores the tap.
    if (!swarmItem_) return;
    // Only a TableViewController found from this view receives the selection; any other
    // controller, or none, means nothing happens.
    auto controller = std::dynamic_pointer_cast<TableViewController>(FindUIViewController::firstAvailableUIViewController(*this));
    // The tap has no row of its own: the index path reads as none (0, 0).
    if (controller) controller->didSelectObjectAtIndexPath(swarmItem_, NSIndexPath());
}

void QDXSwarmItemView::drawRect(const CGRect& rect) {
    UIView::drawRect(rect);
    CGContext* context = UIGraphicsGetCurrentContext();
    // Without a current context, only the base drawing is done.
    if (!context) return;
    const CGSize size = bounds().size;
    context->setFillColor(swarmGrey(kSwarmBorderWhite)->CGColor());
    // The bottom line comes first, then the right line, each one point wide, so neighbouring tiles
    // share a single border.
    context->fillRect(CGRectMake(0, size.height - 1, size.width, 1));
    context->fillRect(CGRectMake(size.width - 1, 0, 1, size.height));
}
