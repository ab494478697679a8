// What a navigation bar shows for one controller: a title or title view, and the
// back, left and right bar button items.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIBarButtonItem;
class UIView;

class UINavigationItem : public NSObject {
    QD_CLASS(UINavigationItem, NSObject)
public:
    UINavigationItem() = default;
    explicit UINavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> v) { titleView_ = std::move(v); }
    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> i) { back_ = std::move(i); }
    const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> i) { left_ = std::move(i); }
    void setLeftBarButtonItemAnimated(std::shared_ptr<UIBarButtonItem> i, bool) { left_ = std::move(i); }
    const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> i) { right_ = std::move(i); }
    void setRightBarButtonItemAnimated(std::shared_ptr<UIBarButtonItem> i, bool) { right_ = std::move(i); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool h) { hidesBackButton_ = h; }
    void setHidesBackButtonAnimated(bool h, bool) { hidesBackButton_ = h; }

private:
    std::string title_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UIBarButtonItem> back_, left_, right_;
    bool hidesBackButton_ = false;
};
