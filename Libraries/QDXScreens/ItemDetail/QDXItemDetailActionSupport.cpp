/*
 * Helps item-page request callbacks. cartHelper finds the cart screen class by name and asks it
 * for its helper through a class selector. postCartAdded uses that helper to choose between a
 * mark-only badge and a count-raising one, then posts the badge notification. sentText, errorOf
 * and isLoginInvalid read a request's sent data or its service error. showReloginAlert builds its
 * alert text from that same error.
 */
#include "QDXItemDetailActionSupport.h"

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

namespace QDXItemDetailActionSupport {

std::shared_ptr<QDCartHelper> cartHelper() {
    Class screen = NSClassFromString(kCartScreenClassName);
    // Both the class and its class selector must exist; otherwise the result is nil, which
    // postCartAdded treats as an unknown key.
    if (!screen || !respondsToClassSelector(screen, kCartHelperSelector)) return nullptr;
    return performClassSelector(screen, kCartHelperSelector).objectAs<QDCartHelper>();
}

void postCartAdded(const std::string& key, bool itemKey) {
    auto helper = cartHelper();
    // An item id counts as known only when itemKey is true; for a SKU key, only hasSKU is checked.
    const bool known = helper && (helper->hasSKU(key) || (itemKey && helper->hasItemWithItemId(key)));
    Value info;
    if (known) {
        info = QDNotificationCountView::dictionarayWithNewNumAnimatedShowCountUpDateCount(-1, false, 1, false);
    } else {
        // Remembering the new key means a second add of the same key shows only the mark.
        if (helper) helper->addSku(key);
        info = QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, 1, true);
    }
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kCartBadgeNotification, Value(), info);
}

std::optional<std::string> sentText(const std::shared_ptr<NSObject>& request, const char* key) {
    auto gateway = std::dynamic_pointer_cast<KAPIRequest>(request);
    // Only a KAPIRequest carries sent data; any other request gives nil.
    if (!gateway) return std::nullopt;
    const Value* value = gateway->data().find(key);
    // A missing value, a non-string value or an empty string all give nil.
    if (!value || !value->isString() || value->stringValue().empty()) return std::nullopt;
    return value->stringValue();
}

std::shared_ptr<QDErrorResponse> errorOf(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    // Only a VOXRequest can supply an error; anything else gives nil.
    return service ? service->responseError() : nullptr;
}

bool isLoginInvalid(const std::shared_ptr<NSObject>& request) {
    auto error = errorOf(request);
    return error && error->isLoginInfoInvalid();
}

std::shared_ptr<UIAlertView> showReloginAlert(const std::shared_ptr<NSObject>& request,
                                              WeakDelegate<UIAlertViewDelegate> delegate, int64_t tag) {
    auto error = errorOf(request);
    // The message is the error's msg, or empty when there is no error or no msg.
    auto alert = std::make_shared<UIAlertView>(kErrorTitle, error ? error->msg().value_or("") : std::string(),
                                               std::move(delegate), std::string(kCancelTitle),
                                               std::vector<std::string>{kReloginTitle});
    alert->setTag(tag);
    alert->show();
    return alert;
}

}  // namespace QDXItemDetailActionSupport
