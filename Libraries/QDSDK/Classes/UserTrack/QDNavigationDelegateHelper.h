// Hands the will-show and did-show events of navigation controllers to every
// registered delegate, in registration order. The usage tracker registers itself
// (its page enters can come from here); the helper starts disabled and nothing in
// the application enables it. Delegates are not retained.
//
// installOnNavigationControllers (called once at start-up) makes the helper the
// navigation controllers' observer: while the helper is enabled every navigation
// controller but an image picker reports its will-show and did-show here first;
// while it is disabled they behave as without it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/UIKit/UINavigationController.h"

class QDNavigationDelegateHelper : public UINavigationControllerDelegate {
public:
    static std::shared_ptr<QDNavigationDelegateHelper> sharedHelper();
    static void installOnNavigationControllers();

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
