/*
 * Forwards the will-show and did-show events of navigation controllers to weakly held delegates,
 * in registration order. A private observer is installed as the navigation observer and passes
 * each event to the shared helper only while it is enabled. The delegate list is guarded by one
 * mutex. Each event first takes a snapshot of the live delegates under the lock and then calls
 * them outside it.
 */
#include "QDNavigationDelegateHelper.h"

#include <algorithm>

namespace {

// What the navigation controllers see: the shared helper, heard only while it is enabled.
class EnabledHelperObserver : public UINavigationControllerDelegate {
public:
    // enabled() is read on every event, so setEnabled takes effect from the next event on.
    void navigationControllerWillShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                            bool animated) override {
        auto helper = QDNavigationDelegateHelper::sharedHelper();
        if (helper->enabled()) helper->navigationControllerWillShowViewControllerAnimated(nav, vc, animated);
    }
    void navigationControllerDidShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                           bool animated) override {
        auto helper = QDNavigationDelegateHelper::sharedHelper();
        if (helper->enabled()) helper->navigationControllerDidShowViewControllerAnimated(nav, vc, animated);
    }
};

}  // namespace

std::shared_ptr<QDNavigationDelegateHelper> QDNavigationDelegateHelper::sharedHelper() {
    // A function-local static: it is created once, on the first call, and lives for the rest of
    // the process.
    static auto helper = std::make_shared<QDNavigationDelegateHelper>();
    return helper;
}

void QDNavigationDelegateHelper::installOnNavigationControllers() {
    // Every call installs the same observer object.
    static auto observer = std::make_shared<EnabledHelperObserver>();
    UINavigationController::setNavigationObserver(observer);
}

void QDNavigationDelegateHelper::registerDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) {
    if (!delegate) return;
    std::lock_guard lock(mutex_);
    // Entries are compared through lock(), so an expired entry never matches and the live delegate
    // is added again.
    for (auto& d : delegates_)
        if (d.lock() == delegate) return;
    delegates_.push_back(delegate);
}

void QDNavigationDelegateHelper::unregisterDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    // Expired entries are dropped at the same time, which is the only place they are removed.
    std::erase_if(delegates_, [&](const auto& d) { return d.expired() || d.lock() == delegate; });
}

bool QDNavigationDelegateHelper::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void QDNavigationDelegateHelper::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

std::vector<std::shared_ptr<UINavigationControllerDelegate>> QDNavigationDelegateHelper::liveDelegates() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<UINavigationControllerDelegate>> live;
    // Calling the delegates on a snapshot, outside the mutex, lets a delegate register, unregister
    // or change enabled from inside its callback without deadlocking. Such changes apply from the
    // next event.
    for (auto& d : delegates_)
        if (auto strong = d.lock()) live.push_back(std::move(strong));
    return live;
}

void QDNavigationDelegateHelper::navigationControllerWillShowViewControllerAnimated(UINavigationController* nav,
                                                                                    UIViewController* vc, bool animated) {
    for (auto& d : liveDelegates()) d->navigationControllerWillShowViewControllerAnimated(nav, vc, animated);
}

void QDNavigationDelegateHelper::navigationControllerDidShowViewControllerAnimated(UINavigationController* nav,
                                                                                   UIViewController* vc, bool animated) {
    for (auto& d : liveDelegates()) d->navigationControllerDidShowViewControllerAnimated(nav, vc, animated);
}
