/*
 * Builds the about page from top to bottom in a scroll view. The y_ field is a running cursor:
 * addLine, addParagraphTitle and addCentredPicture place each element at the cursor and move it
 * down by the element's margin and height, and the final cursor value becomes the content height.
 * Only the x of the pictures in centred_ and of the legal button pair depends on the width, so
 * layoutContent re-centres just those before the page appears and on rotation. Clearing goes from
 * the button to the verify pop-up, then to clearMemoryCache on a detached thread; the memory
 * cache's notifications, observed by observeClearing and bounced to the main thread, drive the
 * HUD.
 */
#include "QDXAboutViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/QDMemoryCache.h"
#include "Libraries/QDShell/QDXLegalViewController.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"

// Maps selector names to methods so the target-action strings used below ("clearCache", "legal",
// "agreement") and the verify pop-up's "clearMemoryCache" can be resolved; a renamed method must
// keep its registered name.
QD_REGISTER_CLASS(QDXAboutViewController, b) {
    b.initializer("init", &QDXAboutViewController::init);
    b.selector("legal", &QDXAboutViewController::legal);
    b.selector("agreement", &QDXAboutViewController::agreement);
    b.selector("clearCache", &QDXAboutViewController::clearCache);
    b.selector("clearMemoryCache", &QDXAboutViewController::clearMemoryCache);
}

namespace {

constexpr double kAboutGrey136 = 136.0 / 255;
constexpr double kAboutGrey237 = 237.0 / 255;
constexpr double kAboutParagraphHeight = 55;
constexpr double kAboutParagraphFontSize = 24;
constexpr double kAboutSeparatorHeight = 3;
constexpr double kAboutSeparatorInset = 40;
// The clear button is placed from the right edge: at a width of 768 it sits at x 668, so its
// 80-point width ends 20 points short of the edge.
constexpr CGSize kAboutClearButtonSize = {80, 30};
constexpr double kAboutClearButtonRightInset = 100;
constexpr double kAboutClearButtonTop = 10;
constexpr const char* kAboutClearButtonTitle = "清除缓存";
constexpr const char* kAboutTradeButtonImage = "trade_button_short";
constexpr const char* kAboutTradeButtonHighlightedImage = "trade_buttonHighlighted_short";
constexpr double kAboutSmallFontSize = 14;
constexpr const char* kAboutAppName = "趣达HD";
constexpr const char* kAboutLegalNotice = "趣达版权所有，保留一切权利";
constexpr const char* kAboutDisclaimer = "商品信息由卖家提供，本软件不对其真实性负责";
constexpr const char* kAboutLogo = "about_logo";
constexpr CGSize kAboutLogoSize = {90, 32};
constexpr double kAboutLegalButtonHeight = 32;
constexpr double kAboutLegalButtonWidth = 98;
constexpr double kAboutAgreementButtonWidth = 150;
constexpr const char* kAboutLegalTitle = "版权信息";
constexpr const char* kAboutAgreementTitle = "软件许可使用协议";
constexpr const char* kAboutLegalResource = "Legal";
constexpr const char* kAboutAgreementResource = "agreement";
constexpr const char* kAboutCheckmarkURL = "bundle://hud_checkmark.png";
constexpr double kAboutVerifyHeight = 300;
constexpr int kAboutPushStyle = 5;

// An opaque grey at the given whiteness, from 0 (black) to 1 (white).
std::shared_ptr<UIColor> aboutGrey(double white) { return UIColor::colorWithWhiteAlpha(white, 1); }

// Shared look for all three buttons on the page: the trade background images for the normal and
// highlighted states, black title and the small global font.
void aboutTradeBackgrounds(UIButton& button) {
    button.setBackgroundImageForState(UIImage::imageNamed(kAboutTradeButtonImage), UIControlStateNormal);
    button.setBackgroundImageForState(UIImage::imageNamed(kAboutTradeButtonHighlightedImage), UIControlStateHighlighted);
    button.setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    button.titleLabel()->setFont(QDXStyleSheet::globalFontWithSize(kAboutSmallFontSize));
}

}  // namespace

// Observation starts here as well as in loadView, so a page made through init hears the clearing
// notifications before its view is loaded.
std::shared_ptr<QDXAboutViewController> QDXAboutViewController::init() {
    auto page = std::make_shared<QDXAboutViewController>();
    page->observeClearing();
    return page;
}

void QDXAboutViewController::observeClearing() {
    // Makes the call idempotent: init and loadView both call it, and each notification must be
    // observed only once.
    if (!observers_.empty()) return;
    auto center = NSNotificationCenter::defaultCenter();
    using Step = void (QDXAboutViewController::*)();
    // Pairs each clear-all notification name with the handler that updates the HUD.
    const std::pair<const char*, Step> steps[] = {
        {QDMemoryCache::kWillStartClearAllNotification, &QDXAboutViewController::clearMemoryCacheBeginOnMainThread},
        {QDMemoryCache::kDidFinishClearAllNotification, &QDXAboutViewController::clearMemoryCacheFinishOnMainThread},
        {QDMemoryCache::kDidFailClearAllNotification, &QDXAboutViewController::clearMemoryCacheFailedOnMainThread},
    };
    // Keeps each returned observer token so the destructor can remove it.
    for (const auto& [name, step] : steps)
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            name, Value(), [weak = weakSelf<QDXAboutViewController>(), step = step](const std::shared_ptr<NSNotification>&) {
                // The notifications can be posted on the thread doing the clearing, so each
                // handler is queued onto the main thread before it touches any view.
                performOnMainThread([weak, step] {
                    // The weak capture keeps the notification center from holding the page; if the
                    // page is released before the queued block runs, nothing happens.
                    if (auto self = weak.lock()) ((*self).*step)();
                }, false);
            }));
}

QDXAboutViewController::~QDXAboutViewController() {
    // Removes every observer token added by observeClearing.
    for (auto& observer : observers_) NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

// Adds a 55-point title line with no top margin, recolours it grey, then puts a 3-point separator
// right under it, inset 40 points on each side; at a width of 768 the separator is 688 wide, and
// y_ advances by 58 in total.
void QDXAboutViewController::addParagraphTitle(const std::string& title) {
    addLine(title, kAboutParagraphHeight, 0, QDXStyleSheet::globalFontWithSize(kAboutParagraphFontSize));
    // The label that addLine just added is the last subview; if the cast fails, the recolouring is
    // skipped.
    auto label = std::dynamic_pointer_cast<UILabel>(scrollView_->subviews().back());
    if (label) label->setTextColor(aboutGrey(kAboutGrey136));
    const double width = scrollView_->bounds().size.width;
    auto separator = std::make_shared<UIView>();
    separator->setFrame(CGRectMake(kAboutSeparatorInset, y_, width - 2 * kAboutSeparatorInset, kAboutSeparatorHeight));
    separator->setBackgroundColor(aboutGrey(kAboutGrey237));
    separator->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    scrollView_->addSubview(separator);
    y_ += kAboutSeparatorHeight;
}

// Adds a full-width, centred, clear-backed label at y_ + topMargin and moves y_ past it; for
// example, with y_ at 58, a line of height 20 with a top margin of 40 sits at 98 and leaves y_ at
// 118.
void QDXAboutViewController::addLine(const std::string& text, double height, double topMargin,
                                     const std::shared_ptr<UIFont>& font) {
    auto label = std::make_shared<UILabel>();
    label->setFrame(CGRectMake(0, y_ + topMargin, scrollView_->bounds().size.width, height));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(UITextAlignmentCenter);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    scrollView_->addSubview(label);
    y_ += topMargin + height;
}

void QDXAboutViewController::addCentredPicture(const std::string& name, double topMargin, CGSize size) {
    auto image = UIImage::imageNamed(name);
    // A zero width asks for the image's natural size; if the image is missing, the size stays as
    // passed and the picture takes only its margin and the given height.
    if (size.width == 0 && image) size = image->size();
    auto picture = std::make_shared<UIImageView>(image);
    const double width = scrollView_->bounds().size.width;
    picture->setFrame(CGRectMake((width - size.width) / 2, y_ + topMargin, size.width, size.height));
    scrollView_->addSubview(picture);
    // Remembered so layoutContent can re-centre it when the width changes.
    centred_.push_back(picture);
    y_ += topMargin + size.height;
}

void QDXAboutViewController::loadView() {
    QDContainerViewController::loadView();
    observeClearing();  // a page made by name plainly observes from here
    auto root = view();
    scrollView_ = std::make_shared<UIScrollView>();
    scrollView_->setFrame(root->bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setBackgroundColor(UIColor::clearColor());
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    root->addSubview(scrollView_);
    const double width = scrollView_->bounds().size.width;
    // The cursor starts at the top of the scroll view for this layout pass.
    y_ = 0;

    addParagraphTitle("关于");
    // The clear button uses a fixed top of 10 rather than the cursor, so it shares the title row
    // and does not move y_.
    clearCacheButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    clearCacheButton_->setFrame(CGRectMake(width - kAboutClearButtonRightInset, kAboutClearButtonTop,
                                           kAboutClearButtonSize.width, kAboutClearButtonSize.height));
    clearCacheButton_->setTitleForState(kAboutClearButtonTitle, UIControlStateNormal);
    aboutTradeBackgrounds(*clearCacheButton_);
    // The flexible left margin keeps the button pinned to the right edge when the width changes.
    clearCacheButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    clearCacheButton_->addTargetActionForControlEvents(this, "clearCache", UIControlEventTouchUpInside);
    scrollView_->addSubview(clearCacheButton_);

    addLine(kAboutAppName, 20, 40, QDXStyleSheet::globalFont("bigFont"));
    addLine("Version " + SystemHelper::appVersion(), 15, 20, QDXStyleSheet::globalFontWithSize(kAboutSmallFontSize));
    addLine(kAboutLegalNotice, 15, 20, QDXStyleSheet::globalFontWithSize(kAboutSmallFontSize));
    addCentredPicture(kAboutLogo, 20, kAboutLogoSize);

    // Example: at a width of 768 the pair is 248 wide, so x starts at 260; the legal button spans
    // 260 to 358 and the agreement button spans 358 to 508.
    y_ += 20;
    const double pairWidth = kAboutLegalButtonWidth + kAboutAgreementButtonWidth;
    double x = (width - pairWidth) / 2;
    // x is captured by reference, so each button starts where the previous one ended.
    auto makeButton = [&](const char* title, double buttonWidth, const char* action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, y_, buttonWidth, kAboutLegalButtonHeight));
        button->setTitleForState(title, UIControlStateNormal);
        aboutTradeBackgrounds(*button);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        scrollView_->addSubview(button);
        x += buttonWidth;
        return button;
    };
    legalButton_ = makeButton(kAboutLegalTitle, kAboutLegalButtonWidth, "legal");
    agreementButton_ = makeButton(kAboutAgreementTitle, kAboutAgreementButtonWidth, "agreement");
    // Both buttons share one row, so the cursor moves down only once.
    y_ += kAboutLegalButtonHeight;

    y_ += 50;
    addParagraphTitle("版本历程");
    y_ += 40;
    // Each course picture is shown at its natural size, 20 points below the previous one.
    for (const char* picture : {"image_course1", "image_course_sep", "image_course2", "image_course_sep", "image_course3"})
        addCentredPicture(picture, 20, CGSizeZero);
    y_ += 25;
    addLine(kAboutDisclaimer, 15, 20, QDXStyleSheet::globalFontWithSize(kAboutSmallFontSize));
    y_ += 10;
    // The content is as wide as the scroll view, which rules out horizontal scrolling, and as tall
    // as the final cursor.
    scrollView_->setContentSize(CGSizeMake(width, y_));
}

void QDXAboutViewController::viewWillAppear(bool animated) {
    QDContainerViewController::viewWillAppear(animated);
    layoutContent();
}

void QDXAboutViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                              double duration) {
    QDContainerViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutContent();
}

void QDXAboutViewController::layoutContent() {
    // Before loadView there is nothing to place; once scrollView_ exists, loadView has also
    // created both legal buttons.
    if (!scrollView_) return;
    const double width = scrollView_->bounds().size.width;
    for (auto& picture : centred_) {
        CGRect frame = picture->frame();
        frame.origin.x = (width - frame.size.width) / 2;
        picture->setFrame(frame);
    }
    CGRect legal = legalButton_->frame(), agreement = agreementButton_->frame();
    // Uses the same centring formula as loadView, so the pair stays adjacent with the agreement
    // button starting at the legal button's right edge.
    legal.origin.x = (width - legal.size.width - agreement.size.width) / 2;
    agreement.origin.x = CGRectGetMaxX(legal);
    legalButton_->setFrame(legal);
    agreementButton_->setFrame(agreement);
    // Keeps the height set by loadView and updates only the width.
    scrollView_->setContentSize(CGSizeMake(width, scrollView_->contentSize().height));
}

// Pushes only when the page sits in a QD navigation controller; otherwise the tap does nothing.
void QDXAboutViewController::legal() {
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        navigation->pushViewControllerWithTransitionStyle(
            QDXLegalViewController::initWithNameTitle(kAboutLegalResource, kAboutLegalTitle), kAboutPushStyle);
}

void QDXAboutViewController::agreement() {
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        navigation->pushViewControllerWithTransitionStyle(
            QDXLegalViewController::initWithNameTitle(kAboutAgreementResource, kAboutAgreementTitle), kAboutPushStyle);
}

// Created once, on first use, sized to the view's width at that moment and 300 points tall.
// Confirming calls this page's "clearMemoryCache", and the completion dismisses the slid-in pop-up
// through a weak reference.
const std::shared_ptr<QDXVerifyViewController>& QDXAboutViewController::verifyViewController() {
    if (!verifyViewController_)
        verifyViewController_ = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
            CGRectMake(0, 0, view()->bounds().size.width, kAboutVerifyHeight), kVerifyTitle, this, "clearMemoryCache",
            [weak = weakSelf<QDXAboutViewController>()] {
                if (auto self = weak.lock()) self->dismissSlidedViewControllerAnimatedCompletion(true, nullptr);
            });
    return verifyViewController_;
}

void QDXAboutViewController::clearCache() {
    // The click is recorded before the pop-up slides in.
    QDXPage::ctrlClickedOnPage(kClearCacheControl, Value(self()));
    slideModalViewControllerFromPositionAnimatedCompletion(verifyViewController(), kSlidePositionBottom, true, [] {});
}

// No HUD is shown here; the will-start notification triggers clearMemoryCacheBeginOnMainThread.
void QDXAboutViewController::clearMemoryCache() {
    // The page is not carried to the thread: the clearing needs nothing of it.
    NSThread::detachNewThreadWithBlock([] { QDMemoryCache::clearAllMemoryCache(); });
}

// Clears on the calling thread, unlike clearMemoryCache, which detaches a thread first.
void QDXAboutViewController::clearMemoryCacheInBackground() { QDMemoryCache::clearAllMemoryCache(); }

// Shows the loading HUD over the page's view while the caches are cleared.
void QDXAboutViewController::clearMemoryCacheBeginOnMainThread() {
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(view(), kClearingText);
}

// Swaps the loading HUD for the check mark and success text, then hides it after kClearHUDDelay.
void QDXAboutViewController::clearMemoryCacheFinishOnMainThread() {
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL(kAboutCheckmarkURL), kClearedText, kClearHUDDelay);
}

void QDXAboutViewController::clearMemoryCacheFailedOnMainThread() {
    QDProgressHUDHelper::sharedHUDHelper()->hideWithTextAfterDelay(kClearFailedText, kClearHUDDelay);
}
