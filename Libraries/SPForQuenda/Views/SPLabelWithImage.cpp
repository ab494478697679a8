/*
 * Builds the notice once: the picture's natural size decides both its own frame and where the text
 * starts.
 */
#include "SPLabelWithImage.h"

#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(SPLabelWithImage)

SPLabelWithImage::SPLabelWithImage(const CGRect& frame, const std::string& imageName, const std::string& content)
    : UIView(frame) {
    setAlpha(1);
    auto image = SPUIToolsFunction::loadimage(imageName);
    // A missing picture counts as zero size, so the text starts at x = 5. A 16-point picture in a
    // 300-wide frame gives a label at x = 21, 284 wide.
    CGSize size = image ? image->size() : CGSizeZero;
    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, kImageTop, size.width, size.height));
    imageView_->setImage(image);
    addSubview(imageView_);
    label_ = SPUIToolsFunction::createTiplabelSetString(
        CGRectMake(size.width + kTextGap, 0, frame.size.width - size.width, frame.size.height), content);
    addSubview(label_);
}
