/*
 * Shows a centred rounded panel over a dimmed full-screen view that suggests the mobile messaging
 * app. loadView builds the views once. viewWillAppear runs layoutChirpyViews, which uses
 * isChirpyInstalled to decide whether the action button opens the app or its download page, sizes
 * the panel, and shows the never-show checkbox only when the app is installed. Both actions record
 * a tracked click, open their configured URL and then call cancel, which asks the weak delegate to
 * dismiss the screen. The checkbox state is kept in the standard user defaults under
 * kNeverHintKey.
 */
#include "Libraries/QDHollo/Contacts/QDChirpyIAmSorryViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

// These selector names are the same strings the target-action calls below use, so renaming a
// method means changing its registration and those strings together.
QD_REGISTER_CLASS(QDChirpyIAmSorryViewController, b) {
    b.selector("openChirpy", &QDChirpyIAmSorryViewController::openChirpy);
    b.selector("downloadChirpy", &QDChirpyIAmSorryViewController::downloadChirpy);
    b.selector("cancel", &QDChirpyIAmSorryViewController::cancel);
    b.selector("toggleNeverShow", &QDChirpyIAmSorryViewController::toggleNeverShow);
}

namespace {

constexpr const char* kChirpyTitleText = "想使用\"所有联系人\"功能推荐您使用\n手机啾啾，与好友一起体验更多\n语音通信功能。";
constexpr const char* kChirpyOpenTitle = "打开啾啾";
constexpr const char* kChirpyDownloadTitle = "下载啾啾";
constexpr const char* kChirpyCancelTitle = "取消";
constexpr const char* kChirpyNeverShowTitle = "不再提示";
constexpr const char* kChirpyOpenControl = "Page_CorvHolloAd_Button_Open";
constexpr const char* kChirpyDownloadControl = "Page_CorvHolloAd_Button_Download";
constexpr double kChirpyContentWidth = 288;
constexpr double kChirpyInstalledHeight = 229;
constexpr double kChirpyDownloadHeight = 196;
constexpr double kChirpyTitleWidth = 240;
constexpr double kChirpyButtonWidth = 233;
constexpr double kChirpyButtonHeight = 45;
constexpr double kChirpyNeverShowWidth = 116.5;

// Loads a bundled image from the URL image cache and makes it stretchable with an 8-point left
// cap. When the image is not found the result is null, and the button has no background for that
// state.
std::shared_ptr<UIImage> chirpyStretchable(const std::string& name) {
    auto image = URLImageResponse::cachedImageForURL("bundle://" + name);
    return image ? image->stretchableImageWithLeftCapWidthTopCapHeight(8, 0) : nullptr;
}

// Gives the button "<name>.png" for its normal state and "<name>_highlighted.png" for its pressed
// state, with a white bold 18-point title.
std::shared_ptr<UIButton> chirpyBarButton(const std::string& background, const std::string& title) {
    auto button = std::make_shared<UIButton>(CGRectZero);
    button->setBackgroundImageForState(chirpyStretchable(background + ".png"), UIControlStateNormal);
    button->setBackgroundImageForState(chirpyStretchable(background + "_highlighted.png"), UIControlStateHighlighted);
    button->setTitleForState(title, UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    return button;
}

}  // namespace

std::string QDChirpyIAmSorryViewController::chirpyAppURL() {
    // Both URLs come from configuration and are empty when unset.
    return Configuration::stringForKeyPath("messaging.chirpyAppURL");
}

std::string QDChirpyIAmSorryViewController::chirpyDownloadURL() {
    return Configuration::stringForKeyPath("messaging.chirpyDownloadURL");
}

bool QDChirpyIAmSorryViewController::isChirpyInstalled() {
    const std::string url = chirpyAppURL();
    // An empty app URL counts as not installed without asking the opener.
    return !url.empty() && URLOpener::canOpenURL(url);
}

void QDChirpyIAmSorryViewController::loadView() {
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    // The root fills the application frame, resizes with it, and dims the host with 55% black.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.55));

    contentView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(249 / 255.0, 1));
    contentView_->layer()->setCornerRadius(10);
    // Flexible margins on all sides keep the panel's size while the surrounding space absorbs any
    // resizing.
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(contentView_);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setTextColor(UIColor::colorWithWhiteAlpha(153 / 255.0, 1));
    titleLabel_->setFont(UIFont::systemFontOfSize(14));
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    // Three lines fit the title's two line breaks; layout gives the label exactly three line
    // heights.
    titleLabel_->setNumberOfLines(3);
    titleLabel_->setText(kChirpyTitleText);
    contentView_->addSubview(titleLabel_);

    // No action is attached here; layoutChirpyViews picks it at each appearance because it depends
    // on whether the app is installed.
    actionButton_ = chirpyBarButton("chirpy_action_button_bg", kChirpyOpenTitle);
    contentView_->addSubview(actionButton_);
    cancelButton_ = chirpyBarButton("chirpy_cancel_button_bg", kChirpyCancelTitle);
    cancelButton_->addTargetActionForControlEvents(this, "cancel", UIControlEventTouchUpInside);
    contentView_->addSubview(cancelButton_);

    neverShowButton_ = std::make_shared<UIButton>(CGRectZero);
    auto unselected = URLImageResponse::cachedImageForURL("bundle://chirpy_never_show_unselected.png");
    auto selected = URLImageResponse::cachedImageForURL("bundle://chirpy_never_show_selected.png");
    neverShowButton_->setImageForState(unselected, UIControlStateNormal);
    neverShowButton_->setImageForState(selected, UIControlStateSelected);
    // The highlighted state reuses the checked image, so the box looks checked while it is
    // pressed.
    neverShowButton_->setImageForState(selected, UIControlStateHighlighted);
    neverShowButton_->setTitleForState(kChirpyNeverShowTitle, UIControlStateNormal);
    neverShowButton_->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
    neverShowButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // The title sits 8 points after the image, and the content is aligned to the left and top.
    neverShowButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 8, 0, 0));
    neverShowButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    neverShowButton_->setContentVerticalAlignment(UIControlContentVerticalAlignmentTop);
    // The checkbox starts from the stored preference.
    neverShowButton_->setSelected(NSUserDefaults::standardUserDefaults()->boolForKey(kNeverHintKey));
    neverShowButton_->addTargetActionForControlEvents(this, "toggleNeverShow", UIControlEventTouchUpInside);
    contentView_->addSubview(neverShowButton_);

    setView(root);
}

void QDChirpyIAmSorryViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutChirpyViews();
}

void QDChirpyIAmSorryViewController::layoutChirpyViews() {
    const bool installed = isChirpyInstalled();
    const CGRect bounds = view()->bounds();
    const double height = installed ? kChirpyInstalledHeight : kChirpyDownloadHeight;
    // Centres the panel on whole points. For example, in 320 × 460 bounds with the installed
    // height, x = floor(160 − 144) = 16 and y = floor(230 − 114.5) = 115.
    contentView_->setFrame(CGRectMake(std::floor(bounds.size.width / 2 - kChirpyContentWidth / 2),
                                      std::floor(bounds.size.height / 2 - height / 2), kChirpyContentWidth, height));
    // The title is inset floor(144 − 120) = 24 and the buttons floor(144 − 116.5) = 27. With a
    // 17-point line height the title ends at 66, the action button spans 81–126 and the cancel
    // button 136–181. That leaves room for the checkbox at 193 in the 229-point panel and 15
    // points of space in the 196-point one.
    titleLabel_->setFrame(CGRectMake(std::floor(kChirpyContentWidth / 2 - kChirpyTitleWidth / 2), 15,
                                     kChirpyTitleWidth, 3 * titleLabel_->font()->lineHeight()));
    const double buttonX = std::floor(kChirpyContentWidth / 2 - kChirpyButtonWidth / 2);
    actionButton_->setFrame(CGRectMake(buttonX, CGRectGetMaxY(titleLabel_->frame()) + 15, kChirpyButtonWidth,
                                       kChirpyButtonHeight));
    cancelButton_->setFrame(CGRectMake(buttonX, CGRectGetMaxY(actionButton_->frame()) + 10, kChirpyButtonWidth,
                                       kChirpyButtonHeight));

    // viewWillAppear can run more than once, and the installed state may change in between. The
    // previous selector is removed before the new one is added so a tap never fires both actions.
    // The selector is empty on the first layout.
    if (!actionSelector_.empty()) actionButton_->removeTargetActionForControlEvents(this, actionSelector_, UIControlEventTouchUpInside);
    actionSelector_ = installed ? "openChirpy" : "downloadChirpy";
    actionButton_->addTargetActionForControlEvents(this, actionSelector_, UIControlEventTouchUpInside);
    actionButton_->setTitleForState(installed ? kChirpyOpenTitle : kChirpyDownloadTitle, UIControlStateNormal);

    // The checkbox appears only when the app is installed. It takes its height from sizeToFit but
    // keeps a fixed 116.5-point width.
    neverShowButton_->setHidden(!installed);
    if (installed) {
        neverShowButton_->sizeToFit();
        neverShowButton_->setFrame(CGRectMake(buttonX, CGRectGetMaxY(cancelButton_->frame()) + 12,
                                              kChirpyNeverShowWidth, neverShowButton_->frame().size.height));
    }
}

void QDChirpyIAmSorryViewController::openChirpy() {
    // The click is tracked before the app leaves for the URL; cancel then dismisses the screen.
    QDUserTrack::trackPageControlClicked(Value(self()), kChirpyOpenControl);
    URLOpener::openURL(chirpyAppURL());
    cancel();
}

void QDChirpyIAmSorryViewController::downloadChirpy() {
    QDUserTrack::trackPageControlClicked(Value(self()), kChirpyDownloadControl);
    URLOpener::openURL(chirpyDownloadURL());
    cancel();
}

void QDChirpyIAmSorryViewController::cancel() {
    // The delegate is weak. If it is gone, nothing happens and the overlay stays up.
    if (auto* d = delegate_.get()) d->dismissChirpyActionViewController();
}

void QDChirpyIAmSorryViewController::toggleNeverShow() {
    // Flips the checkbox and stores its new state at once, so the preference matches what is
    // shown.
    neverShowButton_->setSelected(!neverShowButton_->isSelected());
    NSUserDefaults::standardUserDefaults()->setBoolForKey(neverShowButton_->isSelected(), kNeverHintKey);
}
