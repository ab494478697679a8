/*
 * Lays out twelve buttons in a grid and routes their taps. The digit and delete keys share
 * buttonTapped, which finds the key's index in buttons_ and calls the weak delegate. The extra key
 * runs extraActionBlock_ through its own closure instead. Key pictures are taken from the image
 * cache according to the style.
 */
#include "Libraries/QDXScreens/Account/QDNumberInputView.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDNumberInputView, b) { b.selector("buttonTapped:", &QDNumberInputView::buttonTapped); }

namespace {

constexpr const char* kNumberInputTapSelector = "buttonTapped:";
constexpr const char* kNumberInputDeleteImageURL = "bundle://back_delete.png";
// The cap insets passed to qdResizableImageWithCapInsets for every key picture.
constexpr UIEdgeInsets kNumberInputKeyCaps{0, 8, 0, 8};

struct NumberInputKeyPictures {
    const char* normal;
    const char* highlighted;
};
constexpr NumberInputKeyPictures kSettingKeyPictures{"bundle://safety_code_setting_button_background.png",
                                                     "bundle://safety_code_setting_button_alt_background.png"};
constexpr NumberInputKeyPictures kCheckKeyPictures{"bundle://safety_code_check_button_background.png",
                                                   "bundle://safety_code_check_button_alt_background.png"};

// Returns null when the picture is not in the cache; the keys then have no background for that
// state.
std::shared_ptr<UIImage> numberInputKeyBackground(const char* url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, kNumberInputKeyCaps) : nullptr;
}

}  // namespace

QDNumberInputView::QDNumberInputView(int32_t style)
    : UIView(CGRectMake(0, 0, kNumberInputWidth, kNumberInputHeight)), style_(style) {
    // Any style other than kStyleCheck uses the setting pictures.
    const auto& pictures = style == kStyleCheck ? kCheckKeyPictures : kSettingKeyPictures;
    // Each picture is loaded once and set on every key.
    auto normal = numberInputKeyBackground(pictures.normal);
    auto highlighted = numberInputKeyBackground(pictures.highlighted);
    for (size_t i = 0; i < kKeyCount; ++i) {
        auto key = UIButton::buttonWithType(UIButtonTypeCustom);
        // Example: key 10 ("0") is at column 10 mod 3 = 1 and row 10 / 3 = 3, so its origin is
        // (111, 192).
        key->setFrame(CGRectMake(double(i % 3) * kKeyColumnStep, double(i / 3) * kKeyRowStep, kKeyWidth, kKeyHeight));
        key->titleLabel()->setFont(UIFont::systemFontOfSize(kKeyTitleSize));
        key->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        key->setBackgroundImageForState(normal, UIControlStateNormal);
        key->setBackgroundImageForState(highlighted, UIControlStateHighlighted);
        if (i == kExtraKeyIndex) {
            // Shows only what setExtraButtonTitle gives it and runs the extra block.
            key->titleLabel()->setFont(QDXStyleSheet::globalFontWithSize(kExtraKeyTitleSize));
            key->addActionForControlEvents(
                [self = WeakRef<QDNumberInputView>(this)](UIControl*, UIEvent*) {
                    // The closure holds the keypad weakly, so the key's action does not keep the
                    // keypad alive; once the keypad is gone a tap does nothing.
                    auto keypad = self.lock();
                    if (!keypad) return;
                    auto block = keypad->extraActionBlock_;  // the block may replace itself
                    if (block) block();
                },
                UIControlEventTouchUpInside);
        } else {
            // All keys except the extra one share this target and are told apart later by their
            // position in buttons_.
            key->addTargetActionForControlEvents(this, kNumberInputTapSelector, UIControlEventTouchUpInside);
            if (i == kDeleteKeyIndex) {
                // Both states use the same cached picture, which is null if it is not cached.
                auto deleteImage = URLImageResponse::cachedImageForURL(kNumberInputDeleteImageURL);
                key->setImageForState(deleteImage, UIControlStateNormal);
                key->setImageForState(deleteImage, UIControlStateHighlighted);
            } else {
                // Key i shows i + 1, so keys 0 to 8 read 1 to 9 and key 10 reads 0.
                key->setTitleForState(std::to_string(i == kZeroKeyIndex ? 0 : i + 1), UIControlStateNormal);
            }
        }
        // Keys are pushed in loop order, so buttons_[i] is key i; buttonTapped and
        // setExtraButtonTitle depend on that.
        buttons_.push_back(key);
        addSubview(key);
    }
}

void QDNumberInputView::setExtraButtonTitle(const std::string& title) {
    // An unchanged title returns early and the button is left as it is.
    if (title == extraButtonTitle_) return;
    extraButtonTitle_ = title;
    buttons_[kExtraKeyIndex]->setTitleForState(title, UIControlStateNormal);
}

void QDNumberInputView::setExtraActionBlock(std::function<void()> block) { extraActionBlock_ = std::move(block); }

void QDNumberInputView::buttonTapped(const std::shared_ptr<NSObject>& sender) {
    // Compares the sender with each stored key; a sender that is not a key is ignored.
    auto found = std::find(buttons_.begin(), buttons_.end(), sender);
    if (found == buttons_.end()) return;
    const size_t index = size_t(found - buttons_.begin());
    // Taps on the extra key belong to its block, never to the delegate.
    if (index == kExtraKeyIndex) return;
    auto keep = delegate_.lock();  // the delegate may let the keypad go in its answer
    auto* delegate = delegate_.get();
    if (!delegate) return;
    if (index == kDeleteKeyIndex) {
        delegate->numberInputViewDeleteBackward(this);
    } else {
        // Uses the same digit rule as the titles: index 4 sends "5" and index 10 sends "0".
        delegate->numberInputViewInsertNumber(this, std::to_string(index == kZeroKeyIndex ? 0 : index + 1));
    }
}
