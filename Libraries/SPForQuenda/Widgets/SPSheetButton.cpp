/*
 * Builds one sheet button and its title label, adds both to the container and returns them
 * together so the caller can adjust or remove them later.
 */
#include "SPSheetButton.h"

#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

SPSheetButton SPSheetButton::addTo(UIView& container, const std::string& imageName, const std::string& title,
                                   CGPoint origin, double titleGap, NSObject* target, const std::string& action) {
    auto normal = SPUIToolsFunction::loadimage(imageName);
    // The button takes the normal picture's size; without that picture it is kSize by kSize, 60 x
    // 60.
    CGSize size = normal ? normal->size() : CGSizeMake(kSize, kSize);
    SPSheetButton made;
    made.button = std::make_shared<UIButton>(CGRectMake(origin.x, origin.y, size.width, size.height));
    made.button->setBackgroundImageForState(normal, UIControlStateNormal);
    // The pressed picture's name is the normal name with push appended, e.g. pay becomes paypush.
    made.button->setBackgroundImageForState(SPUIToolsFunction::loadimage(NSString::stringWithFormat("%@push", imageName)),
                                            UIControlStateHighlighted);
    made.button->setBackgroundColor(UIColor::clearColor());
    made.button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
    made.button->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    made.button->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    // The action fires only when a touch lifts inside the button.
    made.button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
    container.addSubview(made.button);

    // The title is as wide as the picture and titleGap below it: a 60 x 60 picture at (20, 10)
    // with a gap of 5 gives the label frame (20, 75, 60, 14).
    made.titleLabel = SPUIToolsFunction::createlabelSetString(
        CGRectMake(origin.x, origin.y + size.height + titleGap, size.width, kTitleHeight), title);
    made.titleLabel->setTextAlignment(UITextAlignmentCenter);
    // The title stays under its button when the container widens.
    made.titleLabel->setAutoresizingMask(made.button->autoresizingMask());
    container.addSubview(made.titleLabel);
    return made;
}
