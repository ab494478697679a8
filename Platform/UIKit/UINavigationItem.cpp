/*
 * Holds a navigation item's title, title view and bar button items, and tells registered observers
 * when one of them changes. Each setter stores through assignIfChanged and notifies under the
 * property's name only when the value differs, so setting an equal string or the same pointer is
 * silent. Observers are held weakly, duplicates are refused, and expired entries are pruned
 * whenever observers are added, removed or notified.
 */
#include "Platform/UIKit/UINavigationItem.h"

#include <algorithm>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(UINavigationItem)

namespace {
// Stores the value and answers whether it changed.
template <class T>
bool assignIfChanged(T& field, T value) {
    // shared_ptr values compare by identity, so a different view object counts as a change even if
    // it looks the same.
    if (field == value) return false;
    field = std::move(value);
    return true;
}
}  // namespace

void UINavigationItem::setTitle(const std::string& t) {
    if (assignIfChanged(title_, t)) didChange("title");
}

void UINavigationItem::setTitleView(std::shared_ptr<UIView> v) {
    if (assignIfChanged(titleView_, std::move(v))) didChange("titleView");
}

void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> i) {
    if (assignIfChanged(back_, std::move(i))) didChange("backBarButtonItem");
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> i) {
    if (assignIfChanged(left_, std::move(i))) didChange("leftBarButtonItem");
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> i) {
    if (assignIfChanged(right_, std::move(i))) didChange("rightBarButtonItem");
}

void UINavigationItem::addObserver(WeakDelegate<UINavigationItemObserver> observer) {
    auto* o = observer.get();
    if (!o) return;
    // Expired entries are dropped first, so the duplicate check sees only live observers.
    std::erase_if(observers_, [](auto& w) { return !w; });
    if (std::none_of(observers_.begin(), observers_.end(), [o](auto& w) { return w == o; }))
        observers_.push_back(std::move(observer));
}

void UINavigationItem::removeObserver(const UINavigationItemObserver* observer) {
    std::erase_if(observers_, [observer](auto& w) { return !w || w.get() == observer; });
}

void UINavigationItem::didChange(std::string_view key) {
    // An observer may add or remove observers while it is told: those added now hear
    // the next change, those removed now hear nothing more.
    auto self = weak_from_this().lock();  // an observer may let the item go
    // The loop runs over a copy, so observers may edit observers_ while they are told.
    auto observers = observers_;
    for (auto& w : observers) {
        auto keep = w.lock();
        auto* o = w.get();
        // Checked against the live list, so an observer removed earlier in this loop is skipped.
        if (o && std::any_of(observers_.begin(), observers_.end(), [o](auto& r) { return r == o; }))
            o->navigationItemDidChange(this, key);
    }
    // Drops observers that expired during the notifications.
    std::erase_if(observers_, [](auto& w) { return !w; });
}
