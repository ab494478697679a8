// What the item page's tab bar and the add-to-cart panel share when an add-to-cart or
// favourite request ends: the live cart screen's helper, the cart badge after an add,
// the business parameters a finished request sent, and the "出错" alert that offers a
// new login when the session is no longer valid.
//
// The cart screen stands on this library, so its helper is reached by name: the class
// method "cartHelper" of "QDXCartViewController". Without that class (or with no
// helper) every add counts as a new entry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIAlertView.h"

class NSObject;
class QDCartHelper;
class QDErrorResponse;

namespace QDXItemDetailActionSupport {

inline constexpr const char* kCartScreenClassName = "QDXCartViewController";
inline constexpr const char* kCartHelperSelector = "cartHelper";
inline constexpr const char* kCartBadgeNotification = "cart_notification_QDNotificationCountView";
inline constexpr const char* kFavoriteBadgeNotification = "fav_notification_QDNotificationCountView";
inline constexpr const char* kCheckmarkImageURL = "bundle://hud_checkmark.png";
inline constexpr const char* kErrorTitle = "出错";
inline constexpr const char* kCancelTitle = "取消";
inline constexpr const char* kReloginTitle = "重新登录";
inline constexpr double kHUDResultDelay = 1.0;

// The live cart screen's helper, or nil.
std::shared_ptr<QDCartHelper> cartHelper();

// Posts the cart badge for an added entry keyed by a SKU id (or, with itemKey, an item
// id): a key the helper already knows shows the mark without raising the count; a new
// one is remembered and counts one more.
void postCartAdded(const std::string& key, bool itemKey);

// A non-empty text business parameter the finished request sent, else nil.
std::optional<std::string> sentText(const std::shared_ptr<NSObject>& request, const char* key);

// The service error of a failed request (nil for anything else).
std::shared_ptr<QDErrorResponse> errorOf(const std::shared_ptr<NSObject>& request);

// The error says the session is no longer valid.
bool isLoginInvalid(const std::shared_ptr<NSObject>& request);

// Shows "出错" with the error's msg, "取消" and "重新登录", tagged.
std::shared_ptr<UIAlertView> showReloginAlert(const std::shared_ptr<NSObject>& request,
                                              WeakDelegate<UIAlertViewDelegate> delegate, int64_t tag);

}  // namespace QDXItemDetailActionSupport
