/*
 * Builds the offer badge once, in the constructor: a background picture sized to the frame and,
 * for types 1 and 2, white tip labels over it. The header's accessors hand these subviews out, and
 * nothing here rebuilds them later.
 */
#include "SPDiscountControl.h"

#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(SPDiscountControl)

SPDiscountControl::SPDiscountControl(const CGRect& frame, unsigned type, const std::optional<std::string>& title,
                                     const std::optional<std::string>& content)
    : UIView(frame), type_(type) {
    // Types above 2 return before any subview is made, so every accessor returns null.
    if (type > 2) return;
    double width = frame.size.width;
    background_ = SPUIToolsFunction::createImageViewSetRect(type == 0 ? "discountimg" : "discount",
                                                            CGRectMake(0, 0, width, frame.size.height));
    addSubview(background_);
    auto whiteLine = [this](const CGRect& lineFrame, const std::string& text) {
        auto label = SPUIToolsFunction::createTiplabelSetString(lineFrame, text);
        label->setTextColor(UIColor::whiteColor());
        addSubview(label);
        return label;
    };
    if (type == 1) {
        // A missing title still makes the label, with empty text.
        titleLabel_ = whiteLine(CGRectMake(0, 0, width, frame.size.height), title.value_or(""));
        titleLabel_->setTextAlignment(UITextAlignmentCenter);
    } else if (type == 2) {
        // The prefix goes before the given text, so title "100" shows as "满100" at (5, 5).
        if (title) titleLabel_ = whiteLine(CGRectMake(kTextInset, kTextInset, width, kTextLineHeight), "满" + *title);
        // The content line's top depends on whether a title label was made just before it: y 24
        // under a title, y 19 alone.
        if (content)
            contentLabel_ =
                whiteLine(CGRectMake(kTextInset, titleLabel_ ? kSecondLineY : kOnlyLineY, width, kTextLineHeight),
                          "减" + *content);
    }
}
