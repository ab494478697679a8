/*
 * Keeps one process-wide host helper in a function-local static and gives the base class's hooks
 * their empty behaviour. defaultHelper creates a plain helper lazily when the slot is empty, and
 * setDefaultHelper replaces whatever the slot holds.
 */
#include "Libraries/QDPageKit/QDPageKitHelper.h"

#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDPageKitHelper)

namespace {

// A function-local static, so the slot exists on first use whatever the order of static
// initialisation.
std::shared_ptr<QDPageKitHelper>& installedPageKitHelper() {
    static std::shared_ptr<QDPageKitHelper> helper;
    return helper;
}

}  // namespace

std::shared_ptr<QDPageKitHelper> QDPageKitHelper::defaultHelper() {
    auto& helper = installedPageKitHelper();
    if (!helper) helper = std::make_shared<QDPageKitHelper>();
    return helper;
}

void QDPageKitHelper::setDefaultHelper(std::shared_ptr<QDPageKitHelper> helper) {
    installedPageKitHelper() = std::move(helper);
}

void QDPageKitHelper::loginWithTargetPageItem(const std::shared_ptr<NSObject>&, const std::shared_ptr<NSObject>&) {}

Value QDPageKitHelper::extraInfoForPageItemSourceView(const std::shared_ptr<NSObject>&, const std::shared_ptr<UIView>&) {
    return {};
}

void QDPageKitHelper::trackPageItem(const std::shared_ptr<NSObject>&) {}
