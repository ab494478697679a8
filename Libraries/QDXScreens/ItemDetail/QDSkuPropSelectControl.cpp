/*
 * Builds a wrapping row of toggle buttons from a list of titles and tracks at most one selected
 * index. setItems rebuilds every button through createButton, clears the selection and forces a
 * re-flow; layoutSubviews re-flows only when the width has changed. Taps come back through
 * propButtonClicked, which finds the sender's index, toggles it through setSelectedIndex and then
 * sends the value-changed event. sizeToFit lays out first and then reads the height off the last
 * button, so it depends on the order the buttons were placed in.
 */
#include "QDSkuPropSelectControl.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

// Makes the tap handler reachable by selector name and the index and count readable as properties.
QD_REGISTER_CLASS(QDSkuPropSelectControl, b) {
    b.selector("propButtonClicked:", &QDSkuPropSelectControl::propButtonClicked);
    b.readonlyProperty("selectedIndex", &QDSkuPropSelectControl::selectedIndex);
    b.readonlyProperty("numberOfSegments", &QDSkuPropSelectControl::numberOfSegments);
}

namespace {

// A box so wide that each title is measured as a single unwrapped line.
constexpr CGSize kSkuTitleMeasureBounds{10000, 100};

// Returns nullptr when the image is missing, so the button has no background for that state;
// otherwise the image stretches between kFieldCaps and keeps its corners.
std::shared_ptr<UIImage> skuFieldImage(const char* name) {
    auto image = UIImage::imageNamed(name);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, QDSkuPropSelectControl::kFieldCaps) : nullptr;
}

}  // namespace

std::shared_ptr<QDSkuPropSelectControl> QDSkuPropSelectControl::initWithItems(const std::vector<std::string>& items) {
    auto control = std::make_shared<QDSkuPropSelectControl>();
    // Reserves space before setItems fills the vector.
    control->buttons_.reserve(items.size());
    control->setItems(items);
    return control;
}

void QDSkuPropSelectControl::setItems(const std::vector<std::string>& items) {
    // Takes the old buttons off screen before the vector drops them.
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    // The old index would point at a button that no longer exists.
    selectedIndex_ = -1;
    for (const auto& title : items) {
        auto button = createButton(title);
        addSubview(button);
        buttons_.push_back(button);
    }
    // No real width equals -1, so the next layoutSubviews re-flows even when the width is
    // unchanged.
    prevWidth_ = -1;
    layoutSubviews();
}

std::shared_ptr<UIButton> QDSkuPropSelectControl::createButton(const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setReversesTitleShadowWhenHighlighted(false);
    button->setAdjustsImageWhenHighlighted(false);
    auto normal = skuFieldImage(kFieldImageName);
    auto selected = skuFieldImage(kSelectedFieldImageName);
    button->setBackgroundImageForState(normal, UIControlStateNormal);
    // The selected image also covers the pressed states, so a button being touched already looks
    // chosen.
    for (unsigned state : {unsigned(UIControlStateHighlighted), unsigned(UIControlStateSelected),
                           unsigned(UIControlStateSelected | UIControlStateHighlighted)})
        button->setBackgroundImageForState(selected, state);
    auto font = QDFont::fzltFontOfSize(kTitleFontSize);
    button->titleLabel()->setFont(font);
    button->titleLabel()->setTextAlignment(UITextAlignmentCenter);
    button->setTitleForState(title, UIControlStateNormal);
    auto grey = QDXStyleSheet::globalColor("light102GrayColor");
    // Falls back to grey 102/255 when the style sheet has no such colour.
    if (!grey) grey = UIColor::colorWithWhiteAlpha(102.0 / 255, 1);
    // The title colour is the same in every state, so selection shows only through the background
    // and the border.
    for (unsigned state : {unsigned(UIControlStateNormal), unsigned(UIControlStateHighlighted),
                           unsigned(UIControlStateSelected), unsigned(UIControlStateSelected | UIControlStateHighlighted)})
        button->setTitleColorForState(grey, state);
    button->addTargetActionForControlEvents(this, "propButtonClicked:", UIControlEventTouchUpInside);
    // Example: a title measuring 20 points gives 20 + 30 = 50, raised to the 67-point minimum; a
    // title of 50 points gives 80. The height is always 37.
    double width = font ? sizeWithFontConstrainedToSize(title, *font, kSkuTitleMeasureBounds).width : 0;
    button->setBounds(CGRectMake(0, 0, std::max(width + kButtonPadding, kButtonMinWidth), kButtonHeight));
    return button;
}

void QDSkuPropSelectControl::propButtonClicked(const std::shared_ptr<NSObject>& sender) {
    int32_t index = -1;
    // Buttons are matched to the sender by pointer identity.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == sender) index = static_cast<int32_t>(i);
    // A sender that is not one of this row's buttons is ignored.
    if (index < 0) return;
    // Tapping the button that is already selected clears the selection (-1).
    setSelectedIndex(index == selectedIndex_ ? -1 : index);
    // Sent after both selecting and clearing, so listeners see the new selectedIndex.
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void QDSkuPropSelectControl::setSelectedIndex(int32_t index) {
    // Returns nullptr for -1 or any index out of range, so an empty or cleared selection needs no
    // special case.
    auto at = [this](int32_t i) -> UIButton* {
        return i >= 0 && i < numberOfSegments() ? buttons_[static_cast<size_t>(i)].get() : nullptr;
    };
    if (auto* previous = at(selectedIndex_)) {
        previous->setSelected(false);
        previous->layer()->setBorderColor(UIColor::colorWithWhiteAlpha(kUnselectedBorderWhite, 1)->CGColor());
    }
    // An index past the last button is stored as -1.
    selectedIndex_ = index < numberOfSegments() ? index : -1;
    if (auto* chosen = at(selectedIndex_)) {
        chosen->setSelected(true);
        chosen->layer()->setBorderColor(UIColor::colorWithWhiteAlpha(kSelectedBorderWhite, 1)->CGColor());
    }
}

std::optional<std::string> QDSkuPropSelectControl::selectedTitle() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= numberOfSegments()) return std::nullopt;
    return buttons_[static_cast<size_t>(selectedIndex_)]->titleForState(UIControlStateNormal);
}

void QDSkuPropSelectControl::setEnabledForIndex(bool enabled, int32_t index) {
    // Out-of-range indices are ignored.
    if (index < 0 || index >= numberOfSegments()) return;
    auto& button = buttons_[static_cast<size_t>(index)];
    button->setEnabled(enabled);
    // A disabled button is also faded to 0.3 alpha.
    button->setAlpha(enabled ? kEnabledAlpha : kDisabledAlpha);
}

void QDSkuPropSelectControl::layoutSubviews() {
    UIControl::layoutSubviews();
    const double width = bounds().size.width;
    // The flow depends only on the width, so an unchanged width keeps the current frames; setItems
    // resets prevWidth_ to force a new pass.
    if (width == prevWidth_) return;
    prevWidth_ = width;
    double x = 0;
    int row = 0;
    for (auto& button : buttons_) {
        CGSize size = button->bounds().size;
        // The x > 0 check puts a button wider than the row on its current line instead of leaving
        // an empty line. Example: at width 200, buttons 67 wide land at x 0, 77 and 154; the third
        // ends at 221, so it wraps to row 1.
        if (x > 0 && x + size.width > width) {
            x = 0;
            ++row;
        }
        // Rows are kRowStep (42) apart and buttons are 37 high, which leaves a 5-point gap between
        // lines.
        button->setFrame(CGRectMake(x, row * kRowStep, size.width, size.height));
        x += size.width + kButtonSpacing;
    }
}

void QDSkuPropSelectControl::sizeToFit() {
    // Frames must be current before the last button's frame is read.
    layoutSubviews();
    CGRect f = frame();
    if (buttons_.empty()) {
        setFrame(CGRect{f.origin, {0, 0}});
        return;
    }
    const CGRect last = buttons_.back()->frame();
    // The last button lies in the last row, so its bottom edge is the control's height: with two
    // rows, 42 + 37 = 79.
    f.size.height = last.origin.y + last.size.height;
    setFrame(f);
}
