/*
 * Static helpers that each panel calls to build its band, the centred block, the back button,
 * fields, labels and tip lines, and to swap one panel for the next. They keep no state. The add*
 * functions attach what they make, but makeButton, makeWhiteLabel and makeField return detached
 * views that the caller must add itself. slide takes both panels and the owner that later removes
 * the old one.
 */
#include "SPVozPanel.h"

#include <algorithm>

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"

double SPVozPanel::screenWidth() {
    CGRect bounds = UIScreen::mainScreen()->bounds();
    // The min and max make the result depend only on the orientation flag and not on which way the
    // bounds are reported: 768 x 1024 gives 768 upright and 1024 in landscape.
    return SPUIToolsFunction::isScreenVertical() ? std::min(bounds.size.width, bounds.size.height)
                                                 : std::max(bounds.size.width, bounds.size.height);
}

void SPVozPanel::setUpBand(UIView& band, unsigned autoresizing) {
    // The width is read once, here. After that, the autoresizing mask passed in decides how the
    // band follows rotation.
    band.setFrame(CGRectMake(0, 0, screenWidth(), kHeight));
    band.setBackgroundColor(SPPub::colorWithRedGreenBlue(53, 54, 56));
    band.setAutoresizingMask(autoresizing);
}

std::shared_ptr<UIView> SPVozPanel::addBlock(UIView& band) {
    // The block is centred on the band's current bounds, so setUpBand must run first. On a
    // 1024-wide band, x = (1024 - 490) / 2 = 267. A band narrower than 490 gives a negative x.
    double width = band.bounds().size.width;
    auto block = std::make_shared<UIView>(CGRectMake((width - kBlockWidth) * 0.5, 0, kBlockWidth, kHeight));
    // With only the side margins flexible, the block keeps its 490 width and stays centred when
    // the band resizes.
    block->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    band.addSubview(block);
    return block;
}

std::shared_ptr<UIButton> SPVozPanel::addBackButton(UIView& band, NSObject* target, const std::string& action) {
    // The button gets an empty title, so the "verifyup" background is all it shows.
    auto button = SPUIToolsFunction::createButtonSetString(kBackButtonFrame, "");
    button->setBackgroundImageForState(SPUIToolsFunction::loadimage(kBackPicture), UIControlStateNormal);
    button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
    band.addSubview(button);
    return button;
}

std::shared_ptr<UIButton> SPVozPanel::makeButton(const CGRect& frame, const std::string& title, int64_t tag,
                                                 NSObject* target, const std::string& action) {
    auto button = SPUIToolsFunction::createButtonSetString(frame, title);
    button->setTag(tag);
    button->addTargetActionForControlEvents(target, action, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UILabel> SPVozPanel::makeWhiteLabel(const CGRect& frame, const std::string& text) {
    // The kit label's own colour and font are overridden afterwards, so only its frame, text and
    // other settings carry over.
    auto label = SPUIToolsFunction::createblacklabelSetString(frame, text);
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(kFieldFontSize));
    return label;
}

std::shared_ptr<UITextField> SPVozPanel::makeField(const CGRect& frame, const std::string& placeholder, int64_t tag,
                                                   UITextFieldDelegate* delegate) {
    auto field = std::make_shared<UITextField>(frame);
    field->setDelegate(delegate);
    field->setPlaceholder(placeholder);
    field->setTag(tag);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    field->setBackground(fieldBackground());
    // The blank left view spans the field's full height and is shown in every mode. This keeps
    // typed text and the placeholder 10 points in from the background's edge.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, kFieldMargin, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewModeAlways);
    field->setTextColor(UIColor::whiteColor());
    field->setFont(UIFont::systemFontOfSize(kFieldFontSize));
    return field;
}

std::shared_ptr<UIImage> SPVozPanel::fieldBackground() { return SPUIToolsFunction::stretch(kFieldPicture); }

std::shared_ptr<UILabel> SPVozPanel::addTipLine(UIView& block, double y, double labelWidth, const std::string& text) {
    auto picture = SPUIToolsFunction::loadimage(kTipPicture);
    // A missing picture gives a zero size: the icon is 0 x 0, and the label starts at x = 5 with
    // zero height.
    CGSize size = picture ? picture->size() : CGSizeZero;
    auto icon = std::make_shared<UIImageView>(CGRectMake(0, y, size.width, size.height));
    icon->setImage(picture);
    block.addSubview(icon);
    // The label sits 5 points right of the icon and shares its height. With a 20 x 20 picture, its
    // frame is (25, y, labelWidth, 20).
    auto label = SPUIToolsFunction::createTiplabelSetString(CGRectMake(size.width + 5, y, labelWidth, size.height), text);
    label->setContentMode(UIViewContentModeCenter);
    block.addSubview(label);
    return label;
}

void SPVozPanel::slide(const std::string& animationID, const std::shared_ptr<UIView>& oldView,
                       const std::shared_ptr<UIView>& newView, const std::shared_ptr<NSObject>& owner) {
    // If either view is null, nothing moves and nothing is scheduled for removal.
    if (!oldView || !newView) return;
    CGRect start = newView->frame();
    // The start is the new view's own width, not the screen's. The new view is placed there
    // outside the animation block, so it jumps there at once.
    start.origin.x = start.size.width;
    newView->setFrame(start);
    // Frame changes made between begin and commit are animated together, so both views move in the
    // same 0.5 s.
    UIView::beginAnimationsContext(animationID);
    UIView::setAnimationDuration(kSlideDuration);
    CGRect leaving = oldView->frame();
    leaving.origin.x = -leaving.size.width;
    oldView->setFrame(leaving);
    CGRect arriving = newView->frame();
    arriving.origin.x = 0;
    newView->setFrame(arriving);
    UIView::commitAnimations();
    // Removal is delayed by the slide's own duration so the old panel has left before the owner's
    // "removeSubview:" is performed with it.
    performSelectorWithObjectAfterDelay(owner, "removeSubview:", Value(oldView), kSlideDuration);
}
