/*
 * Builds a flow of SKU tags. Each text becomes a disabled custom button, sized to its text, with a
 * white title in the 12-point system font over a stretchable background picture. The buttons are
 * added in order as subviews, and multi-line mode is on, so the QDViewsLayout base can wrap them
 * across lines. initWithFrameSkus only wraps the constructor.
 */
#include "Libraries/QDUI/Views/QDSkuView.h"

#include <algorithm>

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDSkuView)

namespace {

constexpr const char* kSkuTagImageName = "cart_sku_bg.png";
constexpr UIEdgeInsets kSkuTagCapInsets{0, 25, 20, 25};

}  // namespace

QDSkuView::QDSkuView(const CGRect& frame, const std::vector<std::string>& skus) : QDViewsLayout(frame) {
    setMultableLinesEnabled(true);
    const double width = frame.size.width;
    const auto font = UIFont::systemFontOfSize(kTagFontSize);
    const auto picture = UIImage::imageNamed(kSkuTagImageName);
    // Without the picture the tags get no background image, and building goes on.
    const auto background = picture ? UIImageResizable::qdResizableImageWithCapInsets(*picture, kSkuTagCapInsets) : nullptr;
    for (const auto& sku : skus) {
        auto tag = UIButton::buttonWithType(UIButtonTypeCustom);
        tag->setFrame(CGRectMake(0, 0, kTagMinimumWidth, kTagHeight));
        tag->setTitleForState(sku, UIControlStateDisabled);
        // Example: a text 50 wide gives 56, and a 20-wide text is raised to 40; in a 60-wide view
        // 56 + 6 = 62 passes 60, so the tag takes exactly 60.
        double tagWidth = std::max(sizeWithFont(sku, *font).width + kTagTextPadding, kTagMinimumWidth);
        if (tagWidth + kTagTextPadding > width) tagWidth = width;
        tag->setFrame(CGRectMake(0, 0, tagWidth, kTagHeight));
        tag->setBackgroundImageForState(background, UIControlStateDisabled);
        // Title, colour and background are all set for the disabled state because the tag stays
        // disabled, so it always shows that state and takes no taps.
        tag->setEnabled(false);
        tag->setTitleColorForState(UIColor::whiteColor(), UIControlStateDisabled);
        tag->titleLabel()->setFont(font);
        addSubview(tag);
    }
}

std::shared_ptr<QDSkuView> QDSkuView::initWithFrameSkus(const CGRect& frame, const std::vector<std::string>& skus) {
    return std::make_shared<QDSkuView>(frame, skus);
}
