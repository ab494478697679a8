/*
 * Static wrappers over the standard NSUserDefaults and the shared NSHTTPCookieStorage; the shared
 * instance holds no state.
 */
#include "Libraries/QDUI/Controllers/QDXUtility.h"

#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(QDXUtility)

std::shared_ptr<QDXUtility> QDXUtility::sharedHDUtility() {
    // A function-local static, made once on the first call and kept until the process ends.
    static auto shared = std::make_shared<QDXUtility>();
    return shared;
}

void QDXUtility::saveObjectForKey(const Value& object, const std::string& key) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(object, key);
    defaults->synchronize();
}

Value QDXUtility::objectForKey(const std::string& key) { return NSUserDefaults::standardUserDefaults()->objectForKey(key); }

void QDXUtility::removeObjectForKey(const std::string& key) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(key);
    defaults->synchronize();
}

void QDXUtility::cleanCookies() {
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    // Only the defaults are synchronised; the deletion goes straight to the cookie store.
    NSUserDefaults::standardUserDefaults()->synchronize();
}
