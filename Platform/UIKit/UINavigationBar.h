// The bar of the platform navigation controller: 44 points high, showing the top
// item's title (or title view) and the views of its left and right items (their
// custom views, or buttons that send their actions). Below another item, a top item
// without a left item (that does not hide its back button) gets a back button at the
// left, titled with the item below's back bar button item or title ("返回" without
// either); its tap runs the back action. It follows its items: a change of the top
// item's title or bar button items shows at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

enum UIBarStyle { UIBarStyleDefault = 0, UIBarStyleBlack = 1, UIBarStyleBlackTranslucent = 2 };

class UINavigationBar : public UIView, public UINavigationItemObserver {
    QD_CLASS(UINavigationBar, UIView)
public:
    static constexpr double kHeight = 44;
    UINavigationBar();
    explicit UINavigationBar(const CGRect& frame);
    ~UINavigationBar() override;

    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle s) { barStyle_ = s; }
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> c) { tintColor_ = std::move(c); }
    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items);
    std::shared_ptr<UINavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<UINavigationItem> backItem() const {
        return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
    }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // The back button on show, or null.
    std::shared_ptr<UIButton> backButton() const;
    // What a tap on the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // Shows the top item again (after its title or items changed).
    void refresh();
    void layoutSubviews() override;
    void navigationItemDidChange(UINavigationItem* item, std::string_view key) override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }

private:
    UIBarStyle barStyle_ = UIBarStyleDefault;
    std::shared_ptr<UIColor> tintColor_;
    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
    std::shared_ptr<UIButton> backButton_;
    std::function<void()> backAction_;
};
