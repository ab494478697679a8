// Class methods over the standard user defaults and the shared cookie store. Every
// change is written at once (the defaults are synchronised after it).
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class QDXUtility : public NSObject {
    QD_CLASS(QDXUtility, NSObject)
public:
    // The process-wide instance (it holds nothing), made on first use.
    static std::shared_ptr<QDXUtility> sharedHDUtility();

    static void saveObjectForKey(const Value& object, const std::string& key);
    static Value objectForKey(const std::string& key);
    static void removeObjectForKey(const std::string& key);
    // Deletes every cookie of the shared store, then synchronises the defaults (the
    // shell calls it at logout).
    static void cleanCookies();
};
