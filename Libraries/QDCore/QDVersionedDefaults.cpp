/*
 * Stores a value in the user defaults with the running app version beside it, and tells whether a
 * stored version matches the running one.
 */
#include "QDVersionedDefaults.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Storage/NSUserDefaults.h"

namespace QDVersionedDefaults {

bool isForCurrentVersion(const char* versionKey) {
    auto version = NSUserDefaults::standardUserDefaults()->stringForKey(versionKey);
    // No stored version counts as another version.
    return version && *version == VOX::getAppVersion();
}

void storeForCurrentVersion(const std::string& value, const char* key, const char* versionKey) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value(value), key);
    defaults->setObjectForKey(Value(VOX::getAppVersion()), versionKey);
    // Both keys are written before a single synchronize call.
    defaults->synchronize();
}

}  // namespace QDVersionedDefaults
