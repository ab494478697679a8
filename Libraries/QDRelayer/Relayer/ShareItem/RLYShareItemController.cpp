/*
 * Builds and runs the item-share composer: a text view sits over a row of thumbnail buttons whose
 * images load on an operation queue, and the first thumbnail (tag 0) to finish loading becomes the
 * selected picture and enables the share button. shareAction checks the text, builds sharedItem_
 * and shows an action sheet. The chosen title either sends the item to one sharer class or, for
 * the all-services entry, fills sharerList_, which is drained one class per finish notification.
 * Finish notifications are moved to the main run loop and a failure empties the queue. The screen
 * closes when the queue is empty, polling on a repeating timer while another screen is over it.
 */
#include "Libraries/QDRelayer/Relayer/ShareItem/RLYShareItemController.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/LoadImageOperation.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIImage+ImageWithName.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"

// Exposes the initializer, the properties and every selector that bar buttons, thumbnail buttons,
// notifications and the timer call by name.
QD_REGISTER_CLASS(RLYShareItemController, b) {
    b.initializer("initWithImageList:", &RLYShareItemController::initWithImageList);
    b.property("sharedContext", &RLYShareItemController::sharedContext, &RLYShareItemController::setSharedContext);
    b.property("imageShareList", &RLYShareItemController::imageShareList, &RLYShareItemController::setImageShareList);
    b.property("sharedImgURL", &RLYShareItemController::sharedImgURL, &RLYShareItemController::setSharedImgURL);
    b.selector("cancelAction", &RLYShareItemController::cancelAction);
    b.selector("shareAction", &RLYShareItemController::shareAction);
    b.selector("btnPressed:", &RLYShareItemController::btnPressed);
    b.selector("loadImageFinished:", &RLYShareItemController::loadImageFinished);
    b.selector("shareItemFinished:", &RLYShareItemController::shareItemFinished);
    b.selector("shareItemFailed:", &RLYShareItemController::shareItemFailed);
    b.selector("keyboardWillShow:", &RLYShareItemController::keyboardWillShow);
    b.selector("shareToAllService", &RLYShareItemController::shareToAllService);
    b.selector("dismissShareItemController", &RLYShareItemController::dismissShareItemController);
    b.selector("onTimer:", &RLYShareItemController::onTimer);
}

namespace {

// Class names are resolved at run time; serviceClassNames maps the sheet titles to them.
constexpr const char* kComposerSinaClass = "RLYSina";
constexpr const char* kComposerDoubanClass = "RLYDouban";

// The application's own bar-item style is drawn here as the plain bordered button.
constexpr UIBarButtonItemStyle kComposerBarItemStyle = UIBarButtonItemStyleBordered;

}  // namespace

RLYShareItemController::RLYShareItemController(std::vector<std::string> imageList)
    : imageShareList_(std::move(imageList)) {
    // The services' classes are made once, as the registry expects its sharers to have been.
    static const bool servicesMade = [] {
        // The static initialiser runs this once per process, however many controllers are built.
        NSObjectCreateByName(kComposerSinaClass);
        NSObjectCreateByName(kComposerDoubanClass);
        return true;
    }();
    (void)servicesMade;
}

std::shared_ptr<RLYShareItemController> RLYShareItemController::initWithImageList(std::vector<std::string> imageList) {
    return std::make_shared<RLYShareItemController>(std::move(imageList));
}

RLYShareItemController::~RLYShareItemController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

// Only the two single-service titles are mapped; actionSheetClickedButtonAtIndex handles the
// all-services title before it looks anything up here.
const std::map<std::string, std::string>& RLYShareItemController::serviceClassNames() {
    static const std::map<std::string, std::string> names = {{kSinaTitle, kComposerSinaClass},
                                                              {kDoubanTitle, kComposerDoubanClass}};
    return names;
}

// The idiom is checked on every call, not cached.
double RLYShareItemController::thumbnailSide() {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad ? kTabletThumbnailSide
                                                                                     : kPhoneThumbnailSide;
}

// ---------------------------------------------------------------- screen

void RLYShareItemController::loadView() {
    // The root fills the application frame and stretches with it; the background view is sized to
    // it once and then follows it by autoresizing.
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::clearColor());
    auto background = std::make_shared<UIImageView>(ImageWithName::imageWithName(kBackgroundImageName));
    background->setFrame(root->bounds());
    background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(background);
    setView(root);
}

void RLYShareItemController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    buildShareView();
    // Set before any picture is chosen, but shareAction also needs sharedImage_, so only text goes
    // out until a thumbnail is selected.
    imageShared_ = true;
    // A new screen starts with no services queued.
    sharerList_.clear();
    navigationItem()->setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>(kCancelButtonTitle, kComposerBarItemStyle, this, "cancelAction"));
    auto share = std::make_shared<UIBarButtonItem>(kShareButtonTitle, kComposerBarItemStyle, this, "shareAction");
    // Only loadImageFinished enables this button; with an empty image list it stays disabled.
    share->setEnabled(false);
    navigationItem()->setRightBarButtonItem(share);
    // Image-load, send-result and keyboard notifications all arrive on this object; the destructor
    // unregisters it.
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(self(), "loadImageFinished:", kLoadImageFinishedNotification);
    center->addObserverSelectorNameObject(self(), "shareItemFinished:", kRLYSendDidFinishNotification);
    center->addObserverSelectorNameObject(self(), "shareItemFailed:", kRLYSendDidFailedNotification);
    center->addObserverSelectorNameObject(self(), "keyboardWillShow:", UIKeyboardWillShowNotification);
}

void RLYShareItemController::buildShareView() {
    const double side = thumbnailSide();
    CGRect bounds = view()->bounds();
    container_ = std::make_shared<UIView>(bounds);
    container_->setBackgroundColor(UIColor::clearColor());
    container_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Read after the container has taken the view's bounds; both the text view and the thumbnail
    // row are placed from it.
    double height = container_->bounds().size.height;

    // The text view takes the width less two margins and the height above the thumbnail row.
    // Example: a phone view 460 tall gives 460 − 50 − 20 = 390.
    textView_ = std::make_shared<UITextView>(
        CGRectMake(kMargin, kMargin, bounds.size.width - 2 * kMargin, height - side - 2 * kMargin));
    textView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    textView_->setDelegate(this);
    textView_->setFont(UIFont::systemFontOfSize(kTextFontSize));
    textView_->layer()->setCornerRadius(kTextCornerRadius);
    textView_->layer()->setBorderWidth(kTextBorderWidth);
    textView_->layer()->setBorderColor(UIColor::lightGrayColor()->CGColor());
    // sharedContext_ must be set before the view loads to prefill the text.
    if (sharedContext_) textView_->setText(*sharedContext_);
    container_->addSubview(textView_);

    // A single mark view is created here and reused for whichever thumbnail is selected.
    selectedView_ = std::make_shared<UIImageView>(ImageWithName::imageWithName(kSelectedImageName));
    operationQueue_ = std::make_shared<NSOperationQueue>();
    thumbnails_.clear();
    // At most kMaxThumbnails buttons are made; URLs beyond that get no button and are never
    // selected.
    size_t count = std::min(imageShareList_.size(), kMaxThumbnails);
    for (size_t i = 0; i < count; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Each index moves x by side + gap: on a phone, index 2 sits at 10 + 2 × 62.5 = 135. y
        // keeps the row on the container's bottom edge, and the flexible top margin keeps it there
        // as the height changes.
        button->setFrame(CGRectMake(kMargin + double(i) * (side + kThumbnailGap), height - side, side, side));
        button->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
        // The tag is the index into imageShareList_ that shareImageWithButton reads, and the value
        // loadImageFinished compares with 0.
        button->setTag(int64_t(i));
        button->layer()->setCornerRadius(kThumbnailCornerRadius);
        button->layer()->setMasksToBounds(true);
        button->setBackgroundColor(UIColor::whiteColor());
        button->addTargetActionForControlEvents(this, "btnPressed:", UIControlEventTouchUpInside);
        // loadImageFinished expects the finish notification's object to be one of these buttons.
        operationQueue_->addOperation(LoadImageOperation::initWithURLWithButton(imageShareList_[i], button));
        container_->addSubview(button);
        thumbnails_.push_back(button);
    }
    view()->addSubview(container_);
}

void RLYShareItemController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Raising the keyboard here triggers keyboardWillShow, which shrinks the container.
    if (textView_) textView_->becomeFirstResponder();
}

bool RLYShareItemController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad)
        return UIInterfaceOrientationIsLandscape(orientation);
    return UIInterfaceOrientationIsPortrait(orientation);
}

std::shared_ptr<UIBarButtonItem> RLYShareItemController::shareButtonItem() { return navigationItem()->rightBarButtonItem(); }

// ---------------------------------------------------------------- choosing a picture

void RLYShareItemController::loadImageFinished(std::shared_ptr<NSNotification> notification) {
    // Only this controller's own thumbnail with tag 0 is accepted, so loads from other screens and
    // the later thumbnails neither change the selection nor enable the button.
    auto button = notification ? std::dynamic_pointer_cast<UIButton>(notification->object().object()) : nullptr;
    if (!button || button->tag() != 0 || std::find(thumbnails_.begin(), thumbnails_.end(), button) == thumbnails_.end())
        return;
    shareImageWithButton(button);
    if (auto share = shareButtonItem()) share->setEnabled(true);
}

void RLYShareItemController::btnPressed(std::shared_ptr<UIButton> button) {
    if (!button) return;
    // The mark leaves the previous thumbnail; shareImageWithButton adds it to the tapped one.
    if (selectedView_) selectedView_->removeFromSuperview();
    shareImageWithButton(button);
}

void RLYShareItemController::shareImageWithButton(std::shared_ptr<UIButton> button) {
    if (!button) return;
    CGSize size = button->bounds().size;
    // The mark goes in the bottom-right corner: a 50-point thumbnail puts it at (32, 32).
    selectedView_->setFrame(CGRectMake(size.width - kMarkSide, size.height - kMarkSide, kMarkSide, kMarkSide));
    button->addSubview(selectedView_);
    imageShared_ = true;
    // The picture is whatever background image the button holds now; if it is null, shareAction
    // sends the text alone.
    sharedImage_ = button->currentBackgroundImage();
    int64_t tag = button->tag();
    // Out-of-range tags leave the previous URL in place.
    if (tag >= 0 && size_t(tag) < imageShareList_.size()) sharedImgURL_ = imageShareList_[size_t(tag)];
}

// ---------------------------------------------------------------- sharing

void RLYShareItemController::shareAction() {
    // Ending editing first dismisses the keyboard before the text is read.
    view()->endEditing(true);
    std::string text = textView_ ? textView_->text() : std::string();
    // The length is measured with NSString::length. Empty text or text longer than kMaxTextLength
    // shows the alert and builds no item.
    if (text.empty() || NSString::length(text) > kMaxTextLength) {
        std::make_shared<UIAlertView>(kAlertTitle, kAlertMessage, WeakDelegate<UIAlertViewDelegate>(), std::string(kAlertButton),
                                      std::vector<std::string>())
            ->show();
        return;
    }
    if (imageShared_ && sharedImage_) {
        sharedItem_ = RLYItem::imageTitle(sharedImage_, std::string(kImageItemTitle));
        sharedItem_->setText(text);
    } else {
        sharedItem_ = RLYItem::text(text);
    }
    // Choices are told apart by button title, not index: after cancel come the all-services, sina
    // and douban titles.
    shareActionSheet_ = std::make_shared<UIActionSheet>(kSheetTitle, WeakDelegate<UIActionSheetDelegate>(this),
                                                        std::string(kCancelButtonTitle), std::nullopt,
                                                        std::vector<std::string>{kAllServicesTitle, kSinaTitle, kDoubanTitle});
    // On a tablet the sheet hangs from the share button.
    if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad) {
        shareActionSheet_->showFromBarButtonItemAnimated(shareButtonItem(), true);
    } else {
        // The navigation controllers here have no toolbar: the sheet rises over the screen.
        shareActionSheet_->showInView(view());
    }
}

void RLYShareItemController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int64_t buttonIndex) {
    if (!actionSheet || !sharedItem_) return;
    // Holds this controller while a share may trigger notifications or dismissal.
    auto keep = self<RLYShareItemController>();
    std::string title = actionSheet->buttonTitleAtIndex(buttonIndex);
    if (title == kAllServicesTitle) {
        shareToAllService();
        return;
    }
    auto named = serviceClassNames().find(title);
    if (named == serviceClassNames().end()) return;
    Class cls = NSClassFromString(named->second);
    if (named->second == kComposerDoubanClass) {
        // Douban takes no pictures: a picture item goes as its text alone.
        if (sharedItem_->shareType() == RLYShareTypeImage) {
            if (sharedImgURL_)
                RLYSharer::shareItem(cls, RLYItem::text(NSString::stringWithFormat("%@", sharedItem_->text().value_or(""))));
        } else {
            // Items that are not pictures go to that service unchanged.
            RLYSharer::shareItem(cls, sharedItem_);
        }
        return;
    }
    // Any other mapped service gets the item unchanged.
    RLYSharer::shareItem(cls, sharedItem_);
}

void RLYShareItemController::shareToAllService() {
    // Classes are appended to whatever sharerList_ already holds; the first is sent at once and
    // the rest follow from shareItemFinished.
    for (Class cls : RLY::sharedService()) sharerList_.push_back(cls);
    shareItem2Service(sharedItem_);
}

void RLYShareItemController::shareItem2Service(std::shared_ptr<RLYItem> item) {
    // With an empty queue or no item nothing is sent, which ends the run.
    if (sharerList_.empty() || !item) return;
    Class cls = sharerList_.front();
    // The class is popped before sending, so a finish notification raised during shareItem already
    // sees the next class at the front.
    sharerList_.erase(sharerList_.begin());
    auto probe = RLYSharer::sharerOfClass(cls);
    // A sharer that reports it cannot take pictures gets a text item built from the item's text;
    // only this send changes, and sharedItem_ stays whole for the next class.
    if (probe && !probe->canShareImage()) item = RLYItem::text(item->text().value_or(""));
    RLYSharer::shareItem(cls, item);
}

void RLYShareItemController::shareItemFinished(std::shared_ptr<NSNotification> notification) {
    // Off the main thread, the notification is re-posted to the main run loop with only a weak
    // reference, so a closed screen is not kept alive by it.
    if (!NSThread::isMainThread()) {
        auto weak = weakSelf<RLYShareItemController>();
        NSRunLoop::mainRunLoop()->post([weak, notification] {
            if (auto self = weak.lock()) self->shareItemFinished(notification);
        });
        return;
    }
    auto keep = self<RLYShareItemController>();
    // With classes queued the next share starts; otherwise the screen closes. This is also what
    // closes it after a single-service share, which never fills the queue.
    if (!sharerList_.empty()) shareItem2Service(sharedItem_);
    else dismissShareItemController();
}

// A failure drops the remaining classes; the screen stays open.
void RLYShareItemController::shareItemFailed(std::shared_ptr<NSNotification>) { sharerList_.clear(); }

void RLYShareItemController::keyboardWillShow(std::shared_ptr<NSNotification> notification) {
    if (!notification || !container_ || !isViewLoaded()) return;
    auto root = view();
    CGRect keyboard = NSValue::rectFromValue(notification->userInfo()[UIKeyboardFrameEndUserInfoKey]);
    // The frame is the screen's; its height here is the one in this view's turn.
    if (root->window()) keyboard = root->convertRectFromView(keyboard, nullptr);
    CGRect frame = container_->frame();
    // Container height is the root's height minus the keyboard's height and the gap. Example: 460
    // − 216 − 5 = 239; the text view shrinks with it and the thumbnails keep to its bottom edge.
    frame.size.height = root->bounds().size.height - keyboard.size.height - kKeyboardGap;
    container_->setFrame(frame);
}

// ---------------------------------------------------------------- closing

void RLYShareItemController::cancelAction() {
    auto keep = self<RLYShareItemController>();
    // The sheet is dismissed through its cancel index first, so it does not stay up over a screen
    // that is closing.
    if (shareActionSheet_ && shareActionSheet_->isVisible())
        shareActionSheet_->dismissWithClickedButtonIndexAnimated(shareActionSheet_->cancelButtonIndex(), true);
    dismissModalViewControllerAnimated(true);
}

bool RLYShareItemController::hasScreenOver() const {
    auto holder = navigationController();
    // Counts as covered when either this controller or its navigation controller is presenting
    // something.
    return presentedViewController() || (holder && holder->presentedViewController());
}

void RLYShareItemController::dismissShareItemController() {
    // A sharer's screen still over this one (its share form closing as the post went out)
    // would take the dismissal for itself and leave this screen up: then the timer closes
    // it once nothing is over it.
    if (hasScreenOver()) {
        // The timer repeats every kCloseRetrySeconds until onTimer finds nothing over the screen
        // and invalidates it.
        NSTimer::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats(kCloseRetrySeconds, self(), "onTimer:",
                                                                             Value(), true);
        return;
    }
    dismissModalViewControllerAnimated(true);
}

void RLYShareItemController::onTimer(std::shared_ptr<NSTimer> timer) {
    auto keep = self<RLYShareItemController>();
    // Still covered: wait for the next tick.
    if (hasScreenOver()) return;
    // Stopped before dismissing, so it never fires again for a closed screen.
    if (timer) timer->invalidate();
    dismissModalViewControllerAnimated(true);
}

std::vector<std::shared_ptr<RLYSharer>> RLYShareItemController::autoSharedService() const {
    // Order follows the registry's iteration. Entries that are not RLYSharer, and sharers with
    // auto-share off, are skipped; with no registry map the result is empty.
    std::vector<std::shared_ptr<RLYSharer>> sharers;
    auto services = RLY::authorizedService();
    if (!services) return sharers;
    for (const auto& [sharerId, service] : *services)
        if (auto sharer = std::dynamic_pointer_cast<RLYSharer>(service); sharer && sharer->shouldAutoShare())
            sharers.push_back(sharer);
    return sharers;
}
