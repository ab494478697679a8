/*
 * Builds a confirm panel in code. The initialiser makes the controller and runs the setup, which
 * sizes the view to 300 high, centres a fixed 500 x 180 box in it and fills the box with a title
 * and two image buttons with captions. Both buttons send the action selector, registered with the
 * class by name, to the panel, which runs the stored completion. The check button also sends the
 * caller's selector to the caller's target.
 */
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDXVerifyViewController, b) { b.selector("action", &QDXVerifyViewController::action); }

namespace {

// Frames inside the 500 x 180 box: the title spans its full width at the top. The check pair sits
// at x 160 and the cross pair at x 280, each button 60 square at y 60 with its 30-high caption at
// y 140.
constexpr CGRect kVerifyTitleFrame{{0, 0}, {500, 30}};
constexpr CGRect kVerifyCheckButtonFrame{{160, 60}, {60, 60}};
constexpr CGRect kVerifyCheckLabelFrame{{160, 140}, {60, 30}};
constexpr CGRect kVerifyCrossButtonFrame{{280, 60}, {60, 60}};
constexpr CGRect kVerifyCrossLabelFrame{{280, 140}, {60, 30}};
constexpr const char* kVerifyActionSelector = "action";

std::shared_ptr<UILabel> verifyLabel(const CGRect& frame, const std::string& text, const char* fontName) {
    return UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        frame, text, QDXStyleSheet::globalFont(fontName), UIColor::blackColor(), UITextAlignmentCenter);
}

}  // namespace

std::shared_ptr<QDXVerifyViewController> QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
    const CGRect&, const std::string& title, NSObject* confirmTarget, const std::string& confirmSelector,
    std::function<void()> completion) {
    auto controller = std::make_shared<QDXVerifyViewController>();
    controller->setUpWithTitleConfirmTargetConfirmSelectorCompletion(title, confirmTarget, confirmSelector,
                                                                     std::move(completion));
    return controller;
}

void QDXVerifyViewController::setUpWithTitleConfirmTargetConfirmSelectorCompletion(const std::string& title,
                                                                                   NSObject* confirmTarget,
                                                                                   const std::string& confirmSelector,
                                                                                   std::function<void()> completion) {
    block_ = std::move(completion);
    auto root = view();
    // Keeps the new view's width, sets the height to 300 and places the view at the origin.
    root->setFrame(CGRectMake(0, 0, root->frame().size.width, kVerifyViewHeight));
    root->setBackgroundColor(UIColor::whiteColor());

    boxView_ = std::make_shared<UIView>(CGRectMake(0, 0, kVerifyBoxWidth, kVerifyBoxHeight));
    boxView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                  UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    // Centred on the bounds after the resize: a 768-wide view puts the centre at (384, 150). The
    // four flexible margins keep it centred when the container later resizes the view.
    boxView_->setCenter(CGPointMake(root->bounds().size.width / 2, root->bounds().size.height / 2));
    root->addSubview(boxView_);

    titleLabel_ = verifyLabel(kVerifyTitleFrame, title, "size24Font");
    boxView_->addSubview(titleLabel_);

    checkButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageName(
        kVerifyCheckButtonFrame, "user_button_gray_check", "user_button_orange_check");
    checkButton_->addTargetActionForControlEvents(this, kVerifyActionSelector, UIControlEventTouchUpInside);
    // With an empty selector the check button gets only the panel's own action, so it acts like
    // the cross button apart from its images.
    if (!confirmSelector.empty())
        checkButton_->addTargetActionForControlEvents(confirmTarget, confirmSelector, UIControlEventTouchUpInside);
    boxView_->addSubview(checkButton_);
    boxView_->addSubview(verifyLabel(kVerifyCheckLabelFrame, "确定", "smallFont"));

    crossButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageName(
        kVerifyCrossButtonFrame, "user_button_gray_cross", "user_button_orange_cross");
    // The cross button has only the panel's action: it runs the completion and nothing else.
    crossButton_->addTargetActionForControlEvents(this, kVerifyActionSelector, UIControlEventTouchUpInside);
    boxView_->addSubview(crossButton_);
    boxView_->addSubview(verifyLabel(kVerifyCrossLabelFrame, "取消", "smallFont"));
}

void QDXVerifyViewController::action() {
    // The completion may dismiss and release the panel.
    auto keep = weak_from_this().lock();
    // The completion is copied before it runs, so it stays intact even if running it replaces
    // block_ or releases the panel.
    auto block = block_;
    if (block) block();
}
