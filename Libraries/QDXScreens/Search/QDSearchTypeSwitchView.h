// The small panel under the search field's type button: two buttons, "宝　贝" (items,
// type 0, tag 0) and "店　铺" (shops, type 1, tag 1). The panel takes the size of its
// background picture. Touch-down darkens the touched button (black at 0.2) and clears
// the other; a tap chooses its type, and every choice (the selected one again too) is
// told to the delegate, which the panel does not retain.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDSearchTypeSwitchView;
class UIButton;

class QDSearchTypeSwitchDelegate {
public:
    virtual ~QDSearchTypeSwitchDelegate() = default;
    virtual void searchTypeChanged(QDSearchTypeSwitchView* switchView) = 0;
};

class QDSearchTypeSwitchView : public UIView {
    QD_CLASS(QDSearchTypeSwitchView, UIView)
public:
    static constexpr int kItemSearchType = 0;
    static constexpr int kShopSearchType = 1;
    // Each with an ideographic space (U+3000) between the characters.
    static constexpr const char* kItemButtonTitle = "宝　贝";
    static constexpr const char* kShopButtonTitle = "店　铺";
    static constexpr const char* kBackgroundImageURL = "bundle://search_type_switch_background.png";
    static constexpr double kTouchDownAlpha = 0.2;

    // The origin stays; the size becomes the background picture's.
    explicit QDSearchTypeSwitchView(const CGRect& frame);

    const std::shared_ptr<UIButton>& itemButton() const { return itemButton_; }
    const std::shared_ptr<UIButton>& shopButton() const { return shopButton_; }

    int currentSearchType() const { return currentSearchType_; }
    // Selects the button of the type (the shop button for any type but 0), then tells the
    // delegate, even when the type did not change.
    void setCurrentSearchType(int type);

    QDSearchTypeSwitchDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDSearchTypeSwitchDelegate> delegate) { delegate_ = std::move(delegate); }

    // Button feedback (registered selectors).
    void buttonTouchDown(const std::shared_ptr<NSObject>& sender);
    void buttonTouchUpOutside(const std::shared_ptr<NSObject>& sender);
    void buttonTouchUpInside(const std::shared_ptr<NSObject>& sender);

private:
    std::shared_ptr<UIButton> makeTypeButton(double y, int tag, const char* title, const char* image,
                                             const char* selectedImage);

    std::shared_ptr<UIButton> itemButton_, shopButton_;
    int currentSearchType_ = kItemSearchType;
    WeakDelegate<QDSearchTypeSwitchDelegate> delegate_;
};
