/*
 * Builds and lays out the error view. The factory chain starts at the target/selector form, which
 * takes both button backgrounds from the URL cache. It passes through the form that makes the
 * button only when a target and selector are given, and ends at the form that creates the view and
 * its two labels. Setters swap pieces through replacePiece. layoutSubviews then sizes every piece
 * to fit, sums their heights and gaps into one stack height, and places the pieces top-down from
 * the offset that centres that stack.
 */
#include "Libraries/QDUI/Views/QDErrorView.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDErrorView)

namespace {

constexpr const char* kErrorViewButtonImageURL = "bundle://action_button_bg.png";
constexpr const char* kErrorViewButtonHighlightedImageURL = "bundle://action_button_bg_highlighted.png";
constexpr UIEdgeInsets kErrorViewButtonCapInsets{0, 4, 0, 4};
constexpr UIEdgeInsets kErrorViewButtonTitleInsets{10, 20, 10, 20};
constexpr double kErrorViewTitleFontSize = 18;
constexpr double kErrorViewSubtitleFontSize = 12;
constexpr double kErrorViewButtonFontSize = 14;
constexpr double kErrorViewInitialLabelHeight = 10;

// Starts the label 10 points tall with any number of lines; the real height comes from sizeToFit
// in layoutSubviews, and the width is set there too.
std::shared_ptr<UILabel> errorViewLabel(const std::string& text, std::shared_ptr<UIFont> font, double width) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, width, kErrorViewInitialLabelHeight));
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(std::move(font));
    label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    label->setTextAlignment(UITextAlignmentCenter);
    label->setNumberOfLines(0);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    label->setText(text);
    return label;
}

// Lets the layout sum a missing piece as zero height and width.
CGSize errorViewPieceSize(const std::shared_ptr<UIView>& piece) { return piece ? piece->frame().size : CGSizeZero; }

// Sizes a piece to its content (nothing for a missing piece).
void fitErrorViewPiece(const std::shared_ptr<UIView>& piece) {
    if (piece) piece->sizeToFit();
}

}  // namespace

// A cache miss gives nil rather than stretching nothing, so the button then has no background for
// that state.
std::shared_ptr<UIImage> QDErrorView::actionButtonImageForURL(const std::string& url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, kErrorViewButtonCapInsets) : nullptr;
}

std::shared_ptr<QDErrorView> QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
    std::shared_ptr<UIImage> image, const std::string& title, const std::string& subtitle,
    const std::string& actionButtonTitle, NSObject* target, const std::string& selector) {
    return initWithImageTitleSubtitleActionButtonTitleActionButtonImageActionButtonHighligtedImageTargetSelector(
        std::move(image), title, subtitle, actionButtonTitle, actionButtonImageForURL(kErrorViewButtonImageURL),
        actionButtonImageForURL(kErrorViewButtonHighlightedImageURL), target, selector);
}

std::shared_ptr<QDErrorView>
QDErrorView::initWithImageTitleSubtitleActionButtonTitleActionButtonImageActionButtonHighligtedImageTargetSelector(
    std::shared_ptr<UIImage> image, const std::string& title, const std::string& subtitle,
    const std::string& actionButtonTitle, std::shared_ptr<UIImage> actionButtonImage,
    std::shared_ptr<UIImage> actionButtonHighligtedImage, NSObject* target, const std::string& selector) {
    std::shared_ptr<UIButton> button;
    // Without a target, or with an empty selector, the button stays nil and the view is built with
    // no button at all.
    if (target && !selector.empty()) {
        button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitleForState(actionButtonTitle, UIControlStateNormal);
        button->setTitleColorForState(QDXStyleSheet::globalColor("light136GrayColor"), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(kErrorViewButtonFontSize));
        button->setTitleEdgeInsets(kErrorViewButtonTitleInsets);
        button->setBackgroundImageForState(std::move(actionButtonImage), UIControlStateNormal);
        button->setBackgroundImageForState(std::move(actionButtonHighligtedImage), UIControlStateHighlighted);
        button->addTargetActionForControlEvents(target, selector, UIControlEventTouchUpInside);
    }
    return initWithImageTitleSubtitleActionButton(std::move(image), title, subtitle, std::move(button));
}

std::shared_ptr<QDErrorView> QDErrorView::initWithImageTitleSubtitleActionButton(std::shared_ptr<UIImage> image,
                                                                                const std::string& title,
                                                                                const std::string& subtitle,
                                                                                std::shared_ptr<UIButton> actionButton) {
    // The view starts with zero bounds, so width is 0 here and the labels begin 0 wide;
    // layoutSubviews later gives them the view's real width.
    auto view = std::make_shared<QDErrorView>();
    view->setBackgroundColor(UIColor::clearColor());
    const double width = view->bounds().size.width;
    view->imageView_ = std::make_shared<UIImageView>(std::move(image));
    view->imageView_->setBackgroundColor(UIColor::clearColor());
    view->addSubview(view->imageView_);
    view->setTitleLabel(errorViewLabel(title, UIFont::boldSystemFontOfSize(kErrorViewTitleFontSize), width));
    view->setSubtitleLabel(errorViewLabel(subtitle, UIFont::systemFontOfSize(kErrorViewSubtitleFontSize), width));
    view->setActionButton(std::move(actionButton));
    return view;
}

// Giving the current piece again returns early without asking for layout. The old piece is removed
// only if this view is its superview, so one that was moved elsewhere is left alone. Header and
// footer pass addNow false and are added in layoutSubviews instead.
void QDErrorView::replacePiece(const std::shared_ptr<UIView>& old, const std::shared_ptr<UIView>& piece, bool addNow) {
    if (old == piece) return;
    if (old && old->superviewPointer() == this) old->removeFromSuperview();
    if (piece && addNow) addSubview(piece);
    setNeedsLayout();
}

void QDErrorView::setTitleLabel(std::shared_ptr<UILabel> label) {
    replacePiece(titleLabel_, label, true);
    titleLabel_ = std::move(label);
}

void QDErrorView::setSubtitleLabel(std::shared_ptr<UILabel> label) {
    replacePiece(subtitleLabel_, label, true);
    subtitleLabel_ = std::move(label);
}

void QDErrorView::setActionButton(std::shared_ptr<UIButton> button) {
    // Clears the background only for a new button, so setting the same button again keeps any
    // colour set on it since.
    if (button && button != actionButton_) button->setBackgroundColor(UIColor::clearColor());
    replacePiece(actionButton_, button, true);
    actionButton_ = std::move(button);
}

void QDErrorView::setHeaderView(std::shared_ptr<UIView> view) {
    replacePiece(headerView_, view, false);
    headerView_ = std::move(view);
}

void QDErrorView::setFooterView(std::shared_ptr<UIView> view) {
    replacePiece(footerView_, view, false);
    footerView_ = std::move(view);
}

void QDErrorView::layoutSubviews() {
    const double W = bounds().size.width, H = bounds().size.height;

    fitErrorViewPiece(imageView_);
    fitErrorViewPiece(titleLabel_);
    fitErrorViewPiece(subtitleLabel_);
    // The button is sized to its title (inside the 10/20 title insets) and then widened by 40,
    // e.g. 80 becomes 120.
    if (actionButton_) {
        actionButton_->sizeToFit();
        CGRect f = actionButton_->frame();
        f.size.width += kButtonExtraWidth;
        actionButton_->setFrame(f);
    }
    // Header and footer views set since the last layout are added here, just before they are
    // placed.
    for (const auto* piece : {&headerView_, &footerView_})
        if (*piece && (*piece)->superviewPointer() != this) addSubview(*piece);

    const double headerGap = headerView_ ? kAccessoryGap : 0;
    const double footerGap = footerView_ ? kAccessoryGap : 0;
    const double buttonGap = actionButton_ ? kAccessoryGap : 0;
    const CGSize header = errorViewPieceSize(headerView_), image = errorViewPieceSize(imageView_);
    const CGSize title = errorViewPieceSize(titleLabel_), subtitle = errorViewPieceSize(subtitleLabel_);
    const CGSize button = errorViewPieceSize(actionButton_), footer = errorViewPieceSize(footerView_);

    // The fixed gaps between image, title, subtitle and button are always counted, even when a
    // piece is nil; only the header, button and footer gaps drop out. E.g. image 100, title 22,
    // subtitle 15 and button 30, with no header or footer: 100 + 10 + 22 + 8 + 15 + 8 + 30 + 10 =
    // 203.
    const double total = headerGap + header.height + image.height + kImageTitleGap + title.height + kTitleSubtitleGap +
                         subtitle.height + kSubtitleButtonGap + button.height + buttonGap + footer.height + footerGap;
    // With H = 400 and total 203: floor(200 - 101.5) = 98, so the image starts at 98, the title at
    // 208, the subtitle at 238 and the button at 261.
    const double voz = std::floor(H / 2 - total / 2);
    // Floors each piece's left edge, e.g. W = 320 and width 120 give floor(160 - 60) = 100.
    auto centredX = [W](CGSize size) { return std::floor(W / 2 - size.width / 2); };

    if (headerView_) headerView_->setFrame(CGRectMake(centredX(header), voz, header.width, header.height));
    const double imageY = voz + header.height + headerGap;
    if (imageView_) imageView_->setFrame(CGRectMake(centredX(image), imageY, image.width, image.height));
    const double titleY = imageY + image.height + kImageTitleGap;
    // The title spans the full width at x 0 and centres its own text; its height is the one
    // sizeToFit gave.
    if (titleLabel_) titleLabel_->setFrame(CGRectMake(0, titleY, W, title.height));
    const double subtitleY = titleY + title.height + kTitleSubtitleGap;
    if (subtitleLabel_)
        subtitleLabel_->setFrame(CGRectMake(kSubtitleInset, subtitleY, W - 2 * kSubtitleInset, subtitle.height));
    const double buttonY = subtitleY + subtitle.height + kSubtitleButtonGap;
    if (actionButton_) actionButton_->setFrame(CGRectMake(centredX(button), buttonY, button.width, button.height));
    if (footerView_)
        footerView_->setFrame(CGRectMake(centredX(footer), buttonY + button.height + footerGap, footer.width, footer.height));
}
