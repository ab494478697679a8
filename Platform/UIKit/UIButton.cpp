/*
 * Implements the button. Per-state maps of title, title colours, image and background image are
 * resolved against the control's current state, falling back to the normal-state entry. Every
 * setter and every state change calls refresh, which pushes the resolved values into the label and
 * the two image views, attaches or detaches each subview depending on whether it has content, and
 * lays them out at once. Layout goes through placeContent: the image and the title sit side by
 * side inside the content rectangle according to the control's alignments, each shifted by its own
 * insets. sizeThatFits uses the same measurements without any alignment.
 */
#include "Platform/UIKit/UIButton.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// How much of each colour a pressed picture keeps when the button has no picture of its
// own for the pressed state.
constexpr double kHighlightedImageShade = 0.65;

// The picture a little darker, alpha and caps kept: what a touched button shows when it
// was given no highlighted picture.
std::shared_ptr<UIImage> buttonDarkenedImage(const std::shared_ptr<UIImage>& image) {
    // shadedImage may return null, and then the picture is used as it is; a null input stays null.
    auto dark = image ? image->shadedImage(kHighlightedImageShade) : nullptr;
    return dark ? dark : image;
}

}  // namespace

// Exposes the three inset pairs as named properties, each given by its getter and setter member
// pointers.
QD_REGISTER_CLASS(UIButton, b) {
    b.property("contentEdgeInsets", &UIButton::contentEdgeInsets, &UIButton::setContentEdgeInsets);
    b.property("titleEdgeInsets", &UIButton::titleEdgeInsets, &UIButton::setTitleEdgeInsets);
    b.property("imageEdgeInsets", &UIButton::imageEdgeInsets, &UIButton::setImageEdgeInsets);
}

// Delegates to the frame constructor with a zero rectangle, so the subviews are set up in one
// place.
UIButton::UIButton() : UIButton(CGRectZero) {}

UIButton::UIButton(const CGRect& frame) : UIControl(frame) {
    // The subviews are created here but attached only by refresh, and only when they have
    // something to show.
    backgroundView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeCenter);
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setOpaque(false);
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(15));
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setLineBreakMode(UILineBreakModeMiddleTruncation);
    // A white normal title colour gives lookup a fallback for every state. Rounded-rect buttons
    // overwrite it.
    titleColors_[UIControlStateNormal] = UIColor::whiteColor();
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    auto b = std::make_shared<UIButton>();
    b->type_ = type;
    if (type == UIButtonTypeRoundedRect) {
        b->titleColors_[UIControlStateNormal] = UIColor::colorWithRedGreenBlueAlpha(0.196, 0.31, 0.522, 1);
        b->titleColors_[UIControlStateHighlighted] = UIColor::whiteColor();
        b->setBackgroundColor(UIColor::whiteColor());
        b->layer()->setCornerRadius(9);
        b->layer()->setBorderWidth(1);
        b->layer()->setBorderColor(CGColor::rgba(0.45, 0.5, 0.58));
    }
    // The constructors never call refresh, so this first refresh applies the type's colours to the
    // label.
    b->refresh();
    return b;
}

template <class T>
T UIButton::lookup(const std::map<unsigned, T>& m, unsigned state) {
    if (auto it = m.find(state); it != m.end()) return it->second;
    if (auto it = m.find(UIControlStateNormal); it != m.end()) return it->second;
    return T();
}

void UIButton::setTitleForState(const std::string& t, unsigned s) {
    // An empty title is stored rather than erased, so setting an empty highlighted title hides the
    // normal title while the button is highlighted.
    titles_[s] = t;
    refresh();
}
void UIButton::setTitleColorForState(std::shared_ptr<UIColor> c, unsigned s) {
    // A null colour erases the entry, so that state falls back to the normal value again.
    if (c) titleColors_[s] = std::move(c);
    else titleColors_.erase(s);
    refresh();
}
void UIButton::setTitleShadowColorForState(std::shared_ptr<UIColor> c, unsigned s) {
    if (c) titleShadowColors_[s] = std::move(c);
    else titleShadowColors_.erase(s);
    refresh();
}
void UIButton::setImageForState(std::shared_ptr<UIImage> i, unsigned s) {
    if (i) images_[s] = std::move(i);
    else images_.erase(s);
    refresh();
}
void UIButton::setBackgroundImageForState(std::shared_ptr<UIImage> i, unsigned s) {
    if (i) backgrounds_[s] = std::move(i);
    else backgrounds_.erase(s);
    refresh();
}

// Unlike the current* getters, these never fall back to the normal state.
std::string UIButton::titleForState(unsigned s) const {
    auto it = titles_.find(s);
    return it == titles_.end() ? std::string() : it->second;
}
std::shared_ptr<UIColor> UIButton::titleColorForState(unsigned s) const {
    auto it = titleColors_.find(s);
    return it == titleColors_.end() ? nullptr : it->second;
}
std::shared_ptr<UIColor> UIButton::titleShadowColorForState(unsigned s) const {
    auto it = titleShadowColors_.find(s);
    return it == titleShadowColors_.end() ? nullptr : it->second;
}
std::shared_ptr<UIImage> UIButton::imageForState(unsigned s) const {
    auto it = images_.find(s);
    return it == images_.end() ? nullptr : it->second;
}
std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned s) const {
    auto it = backgrounds_.find(s);
    return it == backgrounds_.end() ? nullptr : it->second;
}

std::string UIButton::currentTitle() const { return lookup(titles_, state()); }
std::shared_ptr<UIColor> UIButton::currentTitleColor() const { return lookup(titleColors_, state()); }
std::shared_ptr<UIColor> UIButton::currentTitleShadowColor() const { return lookup(titleShadowColors_, state()); }
std::shared_ptr<UIImage> UIButton::currentImage() const { return lookup(images_, state()); }
std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const { return lookup(backgrounds_, state()); }

void UIButton::stateDidChange() { refresh(); }

void UIButton::refresh() {
    // A touched button without pictures of its own for the state shows its pictures darker.
    const bool darken = isHighlighted() && adjustsImageWhenHighlighted_;
    auto bg = currentBackgroundImage();
    // Only a picture that comes from the fallback is darkened; a picture set for the exact current
    // state is shown as given.
    if (darken && bg && !backgrounds_.count(state())) bg = buttonDarkenedImage(bg);
    backgroundView_->setImage(bg);
    // The background goes in at index 0 so it stays behind the image and the title. The superview
    // check avoids reinserting it, which would reorder the subviews.
    if (bg && backgroundView_->superview().get() != this) insertSubviewAtIndex(backgroundView_, 0);
    if (!bg && backgroundView_->superview()) backgroundView_->removeFromSuperview();
    auto img = currentImage();
    if (darken && img && !images_.count(state())) img = buttonDarkenedImage(img);
    imageView_->setImage(img);
    // Dims only a fallback image. Otherwise the alpha is reset to 1, so re-enabling the button
    // restores the full image.
    const bool dimmed = !isEnabled() && adjustsImageWhenDisabled_ && img && !images_.count(state());
    imageView_->setAlpha(dimmed ? kDisabledImageAlpha : 1);
    if (img && imageView_->superview().get() != this) addSubview(imageView_);
    if (!img && imageView_->superview()) imageView_->removeFromSuperview();
    std::string title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setShadowColor(currentTitleShadowColor());
    if (!title.empty() && titleLabel_->superview().get() != this) addSubview(titleLabel_);
    if (title.empty() && titleLabel_->superview()) titleLabel_->removeFromSuperview();
    setNeedsLayout();
    // Laying out right away means the subview frames match the new content when refresh returns.
    layoutIfNeeded();
}

CGRect UIButton::contentRectForBounds(const CGRect& b) const { return UIEdgeInsetsInsetRect(b, contentInsets_); }

void UIButton::placeContent(const CGRect& content, CGRect* imageRect, CGRect* titleRect) const {
    CGSize is = currentImage() ? currentImage()->size() : CGSizeZero;
    std::string title = currentTitle();
    CGSize ts = title.empty() ? CGSizeZero : sizeWithFont(title, *titleLabel_->font());
    // The title is clipped to the width left beside the image and is never negative. Example:
    // content width 100 and image width 40 turn a measured title width of 80 into 60.
    ts.width = std::max<CGFloat>(0, std::min(ts.width, content.size.width - is.width));
    CGFloat total = is.width + ts.width;
    CGFloat x;
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignmentLeft: x = content.origin.x; break;
        case UIControlContentHorizontalAlignmentRight: x = CGRectGetMaxX(content) - total; break;
        // Fill starts at the left edge and stretches the title over all the width the image
        // leaves.
        case UIControlContentHorizontalAlignmentFill: x = content.origin.x; ts.width = std::max<CGFloat>(0, content.size.width - is.width); break;
        // Centring example: content at x 0 with width 100 and a total width of 60 gives x = 20.
        default: x = content.origin.x + (content.size.width - total) / 2; break;
    }
    auto yFor = [&](CGFloat h) {
        switch (contentVerticalAlignment()) {
            case UIControlContentVerticalAlignmentTop: return content.origin.y;
            case UIControlContentVerticalAlignmentBottom: return CGRectGetMaxY(content) - h;
            default: return content.origin.y + (content.size.height - h) / 2;
        }
    };
    // Insets move each part: fully for edge alignments, half way when centred.
    double k = contentHorizontalAlignment() == UIControlContentHorizontalAlignmentCenter ? 0.5 : 1.0;
    double kv = contentVerticalAlignment() == UIControlContentVerticalAlignmentCenter ? 0.5 : 1.0;
    // Example: centred, with image insets left 10 and right 0, the image moves 5 to the right of
    // x.
    if (imageRect)
        *imageRect = CGRectMake(x + (imageInsets_.left - imageInsets_.right) * k,
                                yFor(is.height) + (imageInsets_.top - imageInsets_.bottom) * kv, is.width, is.height);
    if (titleRect)
        *titleRect = CGRectMake(x + is.width + (titleInsets_.left - titleInsets_.right) * k,
                                yFor(ts.height) + (titleInsets_.top - titleInsets_.bottom) * kv, ts.width, ts.height);
}

// Both rectangle queries run the full placement and keep only one of the two results.
CGRect UIButton::titleRectForContentRect(const CGRect& c) const {
    CGRect t;
    placeContent(c, nullptr, &t);
    return t;
}

CGRect UIButton::imageRectForContentRect(const CGRect& c) const {
    CGRect i;
    placeContent(c, &i, nullptr);
    return i;
}

// The background covers the whole bounds; the image and the title are placed inside the content
// rectangle.
void UIButton::layoutSubviews() {
    CGRect b = bounds();
    backgroundView_->setFrame(backgroundRectForBounds(b));
    CGRect content = contentRectForBounds(b), image, title;
    placeContent(content, &image, &title);
    imageView_->setFrame(image);
    titleLabel_->setFrame(title);
}

// The size argument is ignored. Example: an image of 20x20, a title of 50x18 and content insets of
// 5 on each side give 80x30; a 100x40 background image raises this to 100x40. Title and image
// insets are not counted.
CGSize UIButton::sizeThatFits(CGSize) const {
    CGSize is = currentImage() ? currentImage()->size() : CGSizeZero;
    std::string title = currentTitle();
    CGSize ts = title.empty() ? CGSizeZero : sizeWithFont(title, *titleLabel_->font());
    CGSize s{is.width + ts.width + contentInsets_.left + contentInsets_.right,
             std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom};
    if (auto bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    return s;
}
