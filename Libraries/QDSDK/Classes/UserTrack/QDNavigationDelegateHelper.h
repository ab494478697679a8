// Hands the will-show and did-show events of navigation controllers to every
// registered delegate, in registration order. The usage tracker registers itself
// (its page enters can come from here); the helper starts disabled and nothing in
// the application enables it. Delegates are not retained.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/UIKit/UINavigationController.h"

class QDNavigationDelegateHelper : public UINavigationControllerDelegate {
public:
    static std::shared_ptr<QDNavigationDelegateHelper> sharedHelper();

    // A delegate already registered is not added twice.
    void registerDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate);
    void unregisterDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate);
    bool enabled() const;
    void setEnabled(bool enabled);

    void navigationControllerWillShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                           bool animated) override;

private:
    std::vector<std::shared_ptr<UINavigationControllerDelegate>> liveDelegates();

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<UINavigationControllerDelegate>> delegates_;
    bool enabled_ = false;
};
