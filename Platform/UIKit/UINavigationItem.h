// What a navigation bar shows for one controller: a title or title view, and the
// back, left and right bar button items. A bar that follows its item registers as an
// observer: each change of the title, the title view or a bar button item is told
// once, with the property's name ("title", "titleView", "backBarButtonItem",
// "leftBarButtonItem", "rightBarButtonItem"); setting the value already held tells
// nothing. Observers are not retained; a destroyed one is skipped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIBarButtonItem;
class UINavigationItem;
class UIView;

class UINavigationItemObserver {
public:
    virtual ~UINavigationItemObserver() = default;
    virtual void navigationItemDidChange(UINavigationItem* item, std::string_view key) = 0;
};

class UINavigationItem : public NSObject {
    QD_CLASS(UINavigationItem, NSObject)
public:
    UINavigationItem() = default;
    explicit UINavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> v);
    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> i);
    const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> i);
    void setLeftBarButtonItemAnimated(std::shared_ptr<UIBarButtonItem> i, bool) { setLeftBarButtonItem(std::move(i)); }
    const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> i);
    void setRightBarButtonItemAnimated(std::shared_ptr<UIBarButtonItem> i, bool) { setRightBarButtonItem(std::move(i)); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool h) { hidesBackButton_ = h; }
    void setHidesBackButtonAnimated(bool h, bool) { hidesBackButton_ = h; }

    // Adding an observer already registered keeps one registration.
    void addObserver(WeakDelegate<UINavigationItemObserver> observer);
    void removeObserver(const UINavigationItemObserver* observer);

private:
    void didChange(std::string_view key);

    std::string title_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UIBarButtonItem> back_, left_, right_;
    bool hidesBackButton_ = false;
    std::vector<WeakDelegate<UINavigationItemObserver>> observers_;
};
