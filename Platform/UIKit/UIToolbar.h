// A bar of items (44 points high, coloured by its style): buttons, custom views and
// spaces, left to right with 12 points between them; flexible spaces share what is left
// over, fixed spaces take their width. A tap on an item's button sends its action.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIView.h"

class UIBarButtonItem;

class UIToolbar : public UIView {
    QD_CLASS(UIToolbar, UIView)
public:
    static constexpr double kHeight = 44;
    static constexpr double kItemGap = 12;

    UIToolbar();
    explicit UIToolbar(const CGRect& frame);

    UIBarStyle barStyle() const { return barStyle_; }
    // The style colours the bar: blue-grey by default, black for the black styles
    // (translucent: at 0.7).
    void setBarStyle(UIBarStyle s);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; setNeedsDisplay(); }
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> c) { tintColor_ = std::move(c); setNeedsDisplay(); }
    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) { setItemsAnimated(std::move(items), false); }
    void setItemsAnimated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }

private:
    UIBarStyle barStyle_ = UIBarStyleDefault;
    bool translucent_ = false;
    std::shared_ptr<UIColor> tintColor_;
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
};
