/*
 * Builds the pieces that category rows share: makePlateView makes a stretchable background view,
 * makeArrowView makes an empty arrow holder that arrowImage later fills according to the row's
 * unfolded state, and plateTitleColour gives the title colour.
 */
#include "QDCategoryCellSupport.h"

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace QDCategoryCellSupport {

namespace {

constexpr int kCategoryPlateTitleRed = 166, kCategoryPlateTitleGreen = 171, kCategoryPlateTitleBlue = 181;

}  // namespace

std::shared_ptr<UIImageView> makePlateView(double width, double height) {
    auto plate = std::make_shared<UIImageView>(CGRectMake(0, 0, width, height));
    // With no cached picture the plate has no image; zero cap insets let the whole picture
    // stretch.
    if (auto image = URLImageResponse::cachedImageForURL(kBackgroundImageURL))
        plate->setImage(UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 0, 0, 0)));
    plate->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return plate;
}

std::shared_ptr<UIImageView> makeArrowView(double height) {
    auto arrow = std::make_shared<UIImageView>(CGRectMake(0, 0, kArrowWidth, height));
    arrow->setContentMode(UIViewContentModeCenter);
    // Only the height follows the row, so the arrow keeps its 20-point width at x 0.
    arrow->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    return arrow;
}

std::shared_ptr<UIImage> arrowImage(bool expanded) {
    return URLImageResponse::cachedImageForURL(expanded ? kExpandedArrowImageURL : kFoldedArrowImageURL);
}

std::shared_ptr<UIColor> plateTitleColour() {
    // Each channel is scaled to the range 0 to 1, for example 166 / 255 ≈ 0.651, and the colour is
    // fully opaque.
    return UIColor::colorWithRedGreenBlueAlpha(kCategoryPlateTitleRed / 255.0, kCategoryPlateTitleGreen / 255.0,
                                               kCategoryPlateTitleBlue / 255.0, 1);
}

}  // namespace QDCategoryCellSupport
