/*
 * Builds, lays out and draws the built-in keys: a letters page and a digits page, each four rows
 * of KeyboardKeyCap buttons tagged with page, row, kind and width. applyState shows only the
 * current page and sets titles, the shift light and the return key's title and state from
 * shifted_, returnKeyType_ and the first responder. layoutSubviews sizes every cap from the view's
 * bounds. A tap goes through the cap's action to keyTapped, which either changes the page or shift
 * state here or hands the key to the shared UIKeyboard. The keyboard calls prepareForInput when it
 * shows these keys and refreshKeys after each key.
 */
#include "Platform/UIKit/UIKeyboardKeysView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIResponder.h"

QD_IMPLEMENT_CLASS(UIKeyboardKeysView)

// One cap of a row: what it is, what it types, its width in key units (0: it takes
// what the row leaves) and the room before it in key units (instead of the gap).
struct UIKeyboardKeysView::Cap {
    KeyKind kind;
    std::string text;
    double units = 1;
    double indent = 0;
};

namespace {

// Rows per page. layoutSubviews divides the height into this many row pitches.
constexpr int kKeyboardRows = 4;
// The first row's width in key units: ten letters and the delete key.
constexpr double kKeyboardRowUnits = 11.3;

// paint compares faces with ==, so the highlight swap depends on these functions returning equal
// colours on each call.
CGColor keyCapFace() { return CGColor::rgba(1, 1, 1); }
CGColor keyCapFunctionFace() { return CGColor::rgba(0.68, 0.71, 0.75); }
CGColor keyCapActionFace() { return CGColor::rgba(0.0, 0.48, 1.0); }
CGColor keyCapInk() { return CGColor::rgba(0, 0, 0); }

// A cap: a rounded key with a darker lower edge. Shift, delete and the key that
// lowers the keyboard draw their symbols; the others carry titles.
class KeyboardKeyCap : public UIButton {
public:
    UIKeyboardKeysView::KeyKind kind = UIKeyboardKeysView::CharacterKey;
    UIKeyboardKeysView::Page page = UIKeyboardKeysView::LettersPage;
    int row = 0;
    double units = 1, indent = 0;
    std::string text;
    bool lit = false;  // shift on, or a return key of an action
    // Every kind except character and space keys gets the darker function face.
    bool function() const { return kind != UIKeyboardKeysView::CharacterKey && kind != UIKeyboardKeysView::SpaceKey; }

    // A one-point shadow offset with zero radius draws the darker lower edge. The paint here uses
    // the default kind; the keys view repaints every cap through applyState once kinds are set.
    KeyboardKeyCap() {
        layer()->setCornerRadius(5);
        layer()->setShadowColor(CGColor::rgba(0.53, 0.55, 0.58));
        layer()->setShadowOpacity(1);
        layer()->setShadowOffset(CGSizeMake(0, 1));
        layer()->setShadowRadius(0);
        setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
        setTitleColorForState(UIColor::colorWithWhiteAlpha(0.55, 1), UIControlStateDisabled);
        titleLabel()->setLineBreakMode(UILineBreakModeClip);
        paint();
    }

    void paint() {
        CGColor face = function() ? keyCapFunctionFace() : keyCapFace();
        if (lit && kind == UIKeyboardKeysView::ShiftKey) face = keyCapFace();
        // A lit return key takes the action face only while enabled, so a disabled action key
        // keeps the function face.
        if (lit && kind == UIKeyboardKeysView::ReturnKey && isEnabled()) face = keyCapActionFace();
        // A pressed key turns to the other face.
        if (isHighlighted()) face = face == keyCapFace() ? keyCapFunctionFace() : keyCapFace();
        setBackgroundColor(std::make_shared<UIColor>(face));
        // Only the normal state's title colour changes; the disabled state keeps the grey set in
        // the constructor.
        setTitleColorForState(lit && kind == UIKeyboardKeysView::ReturnKey ? UIColor::whiteColor()
                                                                          : UIColor::blackColor(),
                              UIControlStateNormal);
        setNeedsDisplay();
    }

    void drawRect(const CGRect&) override {
        auto* ctx = UIGraphicsGetCurrentContext();
        if (!ctx) return;
        CGRect b = bounds();
        // The glyph size is 38% of the height, capped at half the width. A 70×50 cap gives g =
        // min(19, 35) = 19.
        double g = std::min(b.size.height * 0.38, b.size.width * 0.5);
        double cx = CGRectGetMidX(b), cy = CGRectGetMidY(b);
        ctx->saveGState();
        ctx->setStrokeColor(keyCapInk());
        ctx->setFillColor(keyCapInk());
        ctx->setLineWidth(std::max(1.0, g / 16));
        switch (kind) {
            case UIKeyboardKeysView::ShiftKey:
                // An upward arrow, filled while shift is on.
                ctx->beginPath();
                ctx->moveToPoint(cx, cy - g / 2);
                ctx->addLineToPoint(cx + g / 2, cy);
                ctx->addLineToPoint(cx + g / 4, cy);
                ctx->addLineToPoint(cx + g / 4, cy + g / 2);
                ctx->addLineToPoint(cx - g / 4, cy + g / 2);
                ctx->addLineToPoint(cx - g / 4, cy);
                ctx->addLineToPoint(cx - g / 2, cy);
                ctx->closePath();
                if (lit) ctx->fillPath();
                else ctx->strokePath();
                break;
            case UIKeyboardKeysView::DeleteKey: {
                // A key pointing left with a cross in it.
                ctx->beginPath();
                ctx->moveToPoint(cx - g * 0.75, cy);
                ctx->addLineToPoint(cx - g * 0.3, cy - g * 0.4);
                ctx->addLineToPoint(cx + g * 0.75, cy - g * 0.4);
                ctx->addLineToPoint(cx + g * 0.75, cy + g * 0.4);
                ctx->addLineToPoint(cx - g * 0.3, cy + g * 0.4);
                ctx->closePath();
                ctx->strokePath();
                double x = cx + g * 0.2, d = g * 0.17;
                ctx->beginPath();
                ctx->moveToPoint(x - d, cy - d);
                ctx->addLineToPoint(x + d, cy + d);
                ctx->moveToPoint(x + d, cy - d);
                ctx->addLineToPoint(x - d, cy + d);
                ctx->strokePath();
                break;
            }
            case UIKeyboardKeysView::DismissKey: {
                // A small keyboard over a downward chevron.
                CGRect body = CGRectMake(cx - g * 0.7, cy - g * 0.6, g * 1.4, g * 0.8);
                ctx->beginPath();
                ctx->addRoundedRect(body, g * 0.08);
                ctx->strokePath();
                double dot = g * 0.12;
                // Two rows of five dots for keys, then one wide bar centred in the third row.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 5; ++c) {
                        if (r == 2 && c != 2) continue;
                        double w = r == 2 ? g * 0.7 : dot;
                        double x = r == 2 ? cx - w / 2 : body.origin.x + g * 0.14 + c * g * 0.25;
                        ctx->fillRect(CGRectMake(x, body.origin.y + g * 0.12 + r * g * 0.22, w, dot));
                    }
                ctx->beginPath();
                ctx->moveToPoint(cx - g * 0.2, cy + g * 0.35);
                ctx->addLineToPoint(cx, cy + g * 0.55);
                ctx->addLineToPoint(cx + g * 0.2, cy + g * 0.35);
                ctx->strokePath();
                break;
            }
            default:
                break;
        }
        ctx->restoreGState();
    }

protected:
    // Highlight and enabled changes arrive here, so the face follows a press at once.
    void stateDidChange() override {
        UIButton::stateDidChange();
        paint();
    }
};

// Inputs of these keyboard types open on the digits page.
bool keyboardTypeStartsOnDigits(UIKeyboardType type) {
    switch (type) {
        case UIKeyboardTypeNumbersAndPunctuation:
        case UIKeyboardTypeNumberPad:
        case UIKeyboardTypePhonePad:
        case UIKeyboardTypeDecimalPad:
            return true;
        default:
            return false;
    }
}

}  // namespace

UIKeyboardKeysView::UIKeyboardKeysView() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.82, 0.84, 0.86, 1));
    // Adds one cap per byte, so it suits only single-byte rows; multi-byte titles are pushed as
    // whole caps.
    auto letters = [](const char* row) {
        std::vector<Cap> caps;
        for (const char* c = row; *c; ++c) caps.push_back({CharacterKey, std::string(1, *c)});
        return caps;
    };
    auto join = [](std::vector<Cap> a, std::initializer_list<Cap> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The first cap's half-unit indent replaces the gap before it.
    auto indented = [](std::vector<Cap> caps) {
        caps.front().indent = 0.5;
        return caps;
    };
    // A page key on each side of a flexible space bar, then the dismiss key at 1.3 units.
    auto bottomRow = [](const char* pageTitle) {
        return std::vector<Cap>{{PageKey, pageTitle, 2}, {SpaceKey, " ", 0}, {PageKey, pageTitle, 2},
                                {DismissKey, "", 1.3}};
    };
    // The trailing delete key is flexible and takes what the ten letters leave.
    addRow(LettersPage, 0, join(letters("qwertyuiop"), {{DeleteKey, "", 0}}));
    addRow(LettersPage, 1, join(indented(letters("asdfghjkl")), {{ReturnKey, "", 0}}));
    auto shifted = letters("zxcvbnm,.");
    // The leading shift key is one unit wide; the trailing one is flexible.
    shifted.insert(shifted.begin(), {ShiftKey, ""});
    addRow(LettersPage, 2, join(shifted, {{ShiftKey, "", 0}}));
    addRow(LettersPage, 3, bottomRow(".?123"));
    addRow(DigitsPage, 0, join(letters("1234567890"), {{DeleteKey, "", 0}}));
    auto punctuation = indented(letters("-/:;()"));
    punctuation.push_back({CharacterKey, "¥"});
    addRow(DigitsPage, 1, join(join(punctuation, {{CharacterKey, "&"}, {CharacterKey, "@"}}), {{ReturnKey, "", 0}}));
    // With no flexible cap, this eleven-key row is centred.
    addRow(DigitsPage, 2, letters(".,?!'\"_%#*+"));
    addRow(DigitsPage, 3, bottomRow("ABC"));
    // Gives every cap its first visibility, title and face.
    applyState();
}

void UIKeyboardKeysView::addRow(Page page, int row, const std::vector<Cap>& caps) {
    for (const Cap& shape : caps) {
        auto cap = std::make_shared<KeyboardKeyCap>();
        cap->kind = shape.kind;
        cap->page = page;
        cap->row = row;
        cap->units = shape.units;
        cap->indent = shape.indent;
        cap->text = shape.text;
        // Only character and page keys get fixed titles here; the return title is set by
        // applyState, and symbol keys draw instead.
        if (shape.kind == CharacterKey || shape.kind == PageKey) cap->setTitleForState(shape.text, UIControlStateNormal);
        if (shape.kind == SpaceKey) cap->setTitleForState("空格", UIControlStateNormal);
        cap->addActionForControlEvents(
            [](UIControl* control, UIEvent*) {
                // The action finds the keys view through the cap's superview, so it acts only
                // while the cap sits directly in a keys view.
                if (auto keys = std::dynamic_pointer_cast<UIKeyboardKeysView>(control->superview()))
                    keys->keyTapped(static_cast<UIButton*>(control));
            },
            UIControlEventTouchUpInside);
        addSubview(cap);
        caps_.push_back(cap);
    }
}

std::string UIKeyboardKeysView::returnKeyTitle(UIReturnKeyType type) {
    switch (type) {
        case UIReturnKeyGo: return "前往";
        case UIReturnKeyGoogle: return "Google";
        case UIReturnKeyJoin: return "加入";
        case UIReturnKeyNext: return "下一项";
        case UIReturnKeyRoute: return "路线";
        case UIReturnKeySearch: return "搜索";
        case UIReturnKeySend: return "发送";
        case UIReturnKeyYahoo: return "Yahoo";
        case UIReturnKeyDone: return "完成";
        case UIReturnKeyEmergencyCall: return "紧急呼叫";
        case UIReturnKeyDefault: break;
    }
    // The default type, and any value not listed, gets the line-break title.
    return "换行";
}

void UIKeyboardKeysView::prepareForInput(const UIResponder* input, bool restart) {
    auto* keyInput = dynamic_cast<const UIKeyInput*>(input);
    const NSObject* same = input_.lock().get();
    // Page and shift are reset only on restart or for a different input, compared by object
    // identity; showing again for the same input keeps the page.
    if (restart || same != static_cast<const NSObject*>(input)) {
        page_ = keyInput && keyboardTypeStartsOnDigits(keyInput->keyboardType()) ? DigitsPage : LettersPage;
        shifted_ = false;
    }
    input_ = input ? input->weak_from_this() : std::weak_ptr<const NSObject>();
    // Inputs without key input get the default return key.
    returnKeyType_ = keyInput ? keyInput->returnKeyType() : UIReturnKeyDefault;
    applyState();
}

void UIKeyboardKeysView::refreshKeys() {
    bool enabled = returnKeyEnabled();
    for (auto& button : caps_) {
        auto* cap = static_cast<KeyboardKeyCap*>(button.get());
        // Touches only return caps whose enabled state changes, leaving page, titles and shift as
        // they are.
        if (cap->kind == ReturnKey && cap->isEnabled() != enabled) {
            cap->setEnabled(enabled);
            cap->paint();
        }
    }
}

bool UIKeyboardKeysView::returnKeyEnabled() const {
    auto input = UIResponder::currentFirstResponder();
    auto* keyInput = dynamic_cast<UIKeyInput*>(input.get());
    // Enabled when nothing takes key input, when automatic enabling is off, or when the input has
    // text.
    return !keyInput || !keyInput->textInputTraits().enablesReturnKeyAutomatically || keyInput->hasText();
}

void UIKeyboardKeysView::setPage(Page page) {
    page_ = page;
    // Changing the page always clears shift.
    shifted_ = false;
    applyState();
}

void UIKeyboardKeysView::applyState() {
    bool returnEnabled = returnKeyEnabled();
    for (auto& button : caps_) {
        auto* cap = static_cast<KeyboardKeyCap*>(button.get());
        // Caps of the other page are hidden, not removed, so keyWithTitle and keyOfKind see only
        // the current page.
        cap->setHidden(cap->page != page_);
        switch (cap->kind) {
            case CharacterKey:
                // Titles are the uppercase form of the stored text while shifted; text itself
                // stays lowercase.
                cap->setTitleForState(shifted_ ? NSString::uppercaseString(cap->text) : cap->text, UIControlStateNormal);
                break;
            case ShiftKey:
                cap->lit = shifted_;
                break;
            case ReturnKey:
                cap->setTitleForState(returnKeyTitle(returnKeyType_), UIControlStateNormal);
                // Any return key type but the default is lit and gets the action face.
                cap->lit = returnKeyType_ != UIReturnKeyDefault;
                cap->setEnabled(returnEnabled);
                break;
            default:
                break;
        }
        cap->paint();
    }
}

std::shared_ptr<UIButton> UIKeyboardKeysView::keyWithTitle(const std::string& title) const {
    for (auto& cap : caps_)
        if (!cap->isHidden() && cap->currentTitle() == title) return cap;
    return nullptr;
}

std::shared_ptr<UIButton> UIKeyboardKeysView::keyOfKind(KeyKind kind) const {
    for (auto& cap : caps_)
        if (!cap->isHidden() && static_cast<KeyboardKeyCap*>(cap.get())->kind == kind) return cap;
    return nullptr;
}

void UIKeyboardKeysView::layoutSubviews() {
    CGSize size = bounds().size;
    // Proportions of the landscape keyboard (1024 × 352), scaled to the panel.
    double sx = size.width / 1024, sy = size.height / 352;
    double gapX = 12 * sx, margin = 6 * sx, gapY = 12 * sy, top = 10 * sy, bottom = 8 * sy;
    // At 1024×352: pitch = (352 − 10 − 8 + 12) / 4 = 86.5, keyHeight = 74.5, and the fonts round
    // to 27 and 18.
    double pitch = std::max(0.0, (size.height - top - bottom + gapY) / kKeyboardRows);
    double keyHeight = std::max(0.0, pitch - gapY);
    double unit = std::max(0.0, (size.width - 2 * margin - 10 * gapX) / kKeyboardRowUnits);
    auto letterFont = UIFont::systemFontOfSize(std::round(keyHeight * 0.36));
    auto functionFont = UIFont::systemFontOfSize(std::round(keyHeight * 0.24));

    // Both pages are laid out, hidden caps included, so a page change needs no new layout.
    for (int page : {LettersPage, DigitsPage})
        for (int row = 0; row < kKeyboardRows; ++row) {
            std::vector<KeyboardKeyCap*> caps;
            for (auto& button : caps_) {
                auto* cap = static_cast<KeyboardKeyCap*>(button.get());
                if (cap->page == page && cap->row == row) caps.push_back(cap);
            }
            // The room the fixed caps and the gaps take; a flexible cap takes the
            // rest, a row without one is centred.
            double fixed = 0, flexibleCount = 0;
            for (size_t i = 0; i < caps.size(); ++i) {
                // Flexible caps add no width, and an indent replaces the gap. Example at width
                // 1024: the letters' first row holds 10 × 78.94 plus 10 gaps of 12, about 909.4,
                // leaving the delete key 1012 − 909.4 ≈ 102.6.
                fixed += caps[i]->units * unit + (caps[i]->indent > 0 ? caps[i]->indent * unit : (i ? gapX : 0));
                if (caps[i]->units <= 0) ++flexibleCount;
            }
            double spare = size.width - 2 * margin - fixed;
            double flexible = flexibleCount ? std::max(0.0, spare / flexibleCount) : 0;
            // A row without a flexible cap starts at half the spare room, which centres it.
            double x = margin + (flexibleCount ? 0 : std::max(0.0, spare / 2));
            double y = top + row * pitch;
            for (size_t i = 0; i < caps.size(); ++i) {
                auto* cap = caps[i];
                x += cap->indent > 0 ? cap->indent * unit : (i ? gapX : 0);
                double w = cap->units > 0 ? cap->units * unit : flexible;
                // Both edges are rounded instead of the width, so rounding errors never add up
                // along a row.
                double left = std::round(x), right = std::round(x + w);
                cap->setFrame(CGRectMake(left, std::round(y), right - left, std::round(y + keyHeight) - std::round(y)));
                // Only character keys use the letter font; space, page and return titles use the
                // smaller one.
                bool letterSized = cap->kind == CharacterKey;
                cap->titleLabel()->setFont(letterSized ? letterFont : functionFont);
                x += w;
            }
        }
}

void UIKeyboardKeysView::keyTapped(UIButton* button) {
    auto* cap = dynamic_cast<KeyboardKeyCap*>(button);
    if (!cap) return;
    // Keeps this view alive while the key's effects run.
    auto keep = weak_from_this().lock();
    auto keyboard = UIKeyboard::sharedKeyboard();
    switch (cap->kind) {
        case CharacterKey: {
            std::string text = shifted_ ? NSString::uppercaseString(cap->text) : cap->text;
            // Shift applies to one character: it clears and the titles revert before the text is
            // typed.
            if (shifted_) {
                shifted_ = false;
                applyState();
            }
            keyboard->typeText(text);
            break;
        }
        case SpaceKey: keyboard->typeText(" "); break;
        case DeleteKey: keyboard->pressDeleteKey(); break;
        case ReturnKey: keyboard->pressReturnKey(); break;
        case DismissKey: keyboard->pressDismissKey(); break;
        // The page key switches between the two pages, which also clears shift through setPage.
        case PageKey: setPage(page_ == LettersPage ? DigitsPage : LettersPage); break;
        case ShiftKey:
            shifted_ = !shifted_;
            applyState();
            break;
    }
}
