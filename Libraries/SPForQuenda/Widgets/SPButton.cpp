/*
 * Styled buttons are built either from a frame and a style number or from a node description. The
 * node path creates an unstyled 44-high button, then styles it from the node's attributes. Titles
 * pass through setText, which hides empty texts and those beginning with "@". A click is forwarded
 * through btnClick to doClickAction on the main thread. The selector table lets the runtime call
 * these methods by name.
 */
#include "SPButton.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(SPButton, b) {
    // These names are what target-action and perform-selector calls look up. btnClick relies on
    // "doClickAction" being registered here.
    b.selector("btnClick:", &SPButton::btnClick);
    b.selector("doClickAction", &SPButton::doClickAction);
    b.selector("refurbish", &SPButton::refurbish);
    b.selector("bindData", &SPButton::bindData);
}

namespace {

// The confirm buttons of the keypad (6), the cashier (7) and the new-card form (8):
// their three pictures share a stem.
const char* confirmStem(int style) {
    // The function is reached only with 6, 7 or 8, so the default branch covers 8.
    switch (style) {
        case 6: return "keyboard_confirm";
        case 7: return "cash_confirm";
        default: return "bank_confirm";
    }
}

}  // namespace

SPButton::SPButton(const CGRect& frame, int style) : UIButton(frame) { initButtonWithStyle(style); }

// This constructor applies no style. The button stays unstyled and not exclusive-touch unless
// initWithNode styles it.
SPButton::SPButton(NodeTag) : UIButton(CGRectMake(0, 0, 0, kNodeHeight)) {}

std::shared_ptr<SPButton> SPButton::initWithNode(const Value& node) {
    auto button = std::make_shared<SPButton>(NodeTag{});
    button->tagName_ = node["type"].asString();
    Value attributes = node["attrb"];
    // Without a dictionary under "attrb", only tagName is set, and the button is neither styled
    // nor a submit button.
    if (!attributes.isDictionary()) return button;
    button->attributes_ = attributes;
    std::string kind = attributes["class"].stringValue();
    // The class "small" gives style 2, which resets the frame to (0, 0, 0, 27) and replaces the
    // 44-point height. "sub" gives 1, and any other class, or none, gives 0.
    button->initButtonWithStyle(kind == "sub" ? 1 : kind == "small" ? 2 : 0);
    // Only the exact attribute value "submit" sets the flag. Any other value, or none, leaves it
    // false.
    button->sumbit_ = attributes["type"].stringValue() == "submit";
    return button;
}

void SPButton::initButtonWithStyle(int style) {
    auto systemGrey = UIColor::grayColor();
    // Only styles 4, 5, 6 to 8 and 10 change the title font. The other styles keep the platform
    // button's default font.
    auto titleFont = [this](double size) { titleLabel()->setFont(UIFont::systemFontOfSize(size)); };
    switch (style) {
        case 0:
            btnImageForState("button_main_normal.png", UIControlStateNormal);
            btnImageForState("button_disabled.png", UIControlStateDisabled);
            setTitleColorForState(SPPub::colorWithRedGreenBlue(145, 67, 1), UIControlStateNormal);
            setTitleColorForState(systemGrey, UIControlStateDisabled);
            break;
        case 2:
            btnImageForState("button_small_normal.png", UIControlStateNormal);
            // The disabled state reuses the normal picture, so a disabled small button differs
            // only by its grey title.
            btnImageForState("button_small_normal.png", UIControlStateDisabled);
            btnImageForState("button_small_click.png", UIControlStateSelected);
            // This overrides any frame passed in: SPButton(CGRectMake(10, 10, 100, 40), 2) ends at
            // (0, 0, 0, 27).
            setFrame(CGRectMake(0, 0, 0, kSmallHeight));
            setTitleColorForState(SPPub::colorWithRedGreenBlue(73, 110, 163), UIControlStateNormal);
            setTitleColorForState(systemGrey, UIControlStateDisabled);
            break;
        case 4:
            btnImageForState("button_disabled.png", UIControlStateNormal);
            setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
            setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
            titleFont(16);
            setTitleColorForState(SPPub::colorWithGrey(153), UIControlStateNormal);
            break;
        case 5:
            titleFont(14);
            setTitleColorForState(SPPub::colorWithRedGreenBlue(2, 102, 204), UIControlStateNormal);
            break;
        case 6:
        case 7:
        case 8: {
            std::string stem = confirmStem(style);
            btnImageForState(stem + ".png", UIControlStateNormal);
            btnImageForState(stem + "_push.png", UIControlStateHighlighted);
            btnImageForState(stem + "_disable.png", UIControlStateDisabled);
            titleFont(16);
            setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
            setTitleColorForState(UIColor::whiteColor(), UIControlStateHighlighted);
            setTitleColorForState(SPPub::colorWithGrey(136), UIControlStateDisabled);
            break;
        }
        case 9:
            btnImageForState("bank_close.png", UIControlStateNormal);
            btnImageForState("bank_close.png", UIControlStateDisabled);
            break;
        case 10:
            btnImageForState("bank_button_bg.png", UIControlStateNormal);
            btnImageForState("bank_button_bg.png", UIControlStateHighlighted);
            setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
            // The inset moves the left-aligned title 8 points in from the picture's left edge.
            setTitleEdgeInsets(UIEdgeInsetsMake(0, kPickerTitleInset, 0, 0));
            titleFont(16);
            setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
            setTitleColorForState(systemGrey, UIControlStateDisabled);
            break;
        default:  // 1, 3 and every number outside the table: the sub style
            btnImageForState("button_sub_normal.png", UIControlStateNormal);
            btnImageForState("button_disabled.png", UIControlStateDisabled);
            setTitleColorForState(SPPub::colorWithRedGreenBlue(73, 110, 163), UIControlStateNormal);
            setTitleColorForState(systemGrey, UIControlStateDisabled);
            break;
    }
    // This runs after every branch, including the default one, so every styled button takes
    // touches exclusively.
    setExclusiveTouch(true);
}

void SPButton::btnImageForState(const std::string& fileName, unsigned state) {
    // The file name is passed through unchanged. Style 9, for example, loads "bank_close.png" for
    // both normal and disabled.
    setBackgroundImageForState(ResCache::LoadImageWithVerticalHorizontalAndVertical(fileName), state);
}

void SPButton::setText(const std::optional<std::string>& text) {
    // nullopt, "" and "@submit" all clear the normal title, while "Pay" sets it.
    bool none = !text || text->empty() || text->front() == '@';
    setTitleForState(none ? std::string() : *text, UIControlStateNormal);
}

std::optional<std::string> SPButton::text() const {
    std::string title = titleForState(UIControlStateNormal);
    // An empty title reads back as nullopt, so setText("@x") followed by text() gives nullopt.
    if (title.empty()) return std::nullopt;
    return title;
}

void SPButton::ctrl_value_set(const Value& value) {
    // Any value that is not a string clears the title.
    if (auto* s = value.stringPtr()) setText(*s);
    else setText(std::nullopt);
}

void SPButton::btnClick(const std::shared_ptr<NSObject>&) {
    // waitUntilDone is true, so the caller blocks until doClickAction has run. shared_from_this
    // requires the button to be owned by a shared_ptr.
    performSelectorOnMainThreadWithObjectWaitUntilDone(shared_from_this(), "doClickAction", Value(), true);
}
