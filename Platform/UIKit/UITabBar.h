// The bar of a tab bar controller: one button per item, side by side (at most 76
// points wide each, centred), one of them selected. A tap on an enabled item
// selects it and tells the delegate.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UITabBar;
class UITabBarItem;
class UIButton;

class UITabBarDelegate {
public:
    virtual ~UITabBarDelegate() = default;
    virtual void tabBarDidSelectItem(UITabBar* tabBar, UITabBarItem* item) {}
};

class UITabBar : public UIView {
    QD_CLASS(UITabBar, UIView)
public:
    static constexpr double kHeight = 49;
    static constexpr double kMaximumItemWidth = 76;

    UITabBar();
    explicit UITabBar(const CGRect& frame);

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items) { setItemsAnimated(std::move(items), false); }
    void setItemsAnimated(std::vector<std::shared_ptr<UITabBarItem>> items, bool animated);
    const std::shared_ptr<UITabBarItem>& selectedItem() const { return selected_; }
    void setSelectedItem(std::shared_ptr<UITabBarItem> item);
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> c) { tintColor_ = std::move(c); }
    UITabBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UITabBarDelegate> d) { delegate_ = std::move(d); }
    // The buttons that stand for the items, in order (what a finger taps).
    const std::vector<std::shared_ptr<UIButton>>& itemButtons() const { return buttons_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }

private:
    void itemTapped(size_t index);
    void refreshButtons();

    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::shared_ptr<UITabBarItem> selected_;
    std::shared_ptr<UIColor> tintColor_;
    WeakDelegate<UITabBarDelegate> delegate_;
};
