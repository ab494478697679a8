// Display names of messaging users and the two contact-row lookups they read,
// in the calling thread's store context. Messaging ids carry an 8-character site
// prefix ("vovudura" for the product site, "cnhkelpo" for the mobile site); the
// short form of an id drops it.
#pragma once

#include <memory>
#include <string>

#include "Platform/ObjectStore/NSManagedObject.h"

class ContactDisplayNames {
public:
    static constexpr size_t kSitePrefixLength = 8;

    // The id without its first 8 characters (UTF-16 units) when it is longer than
    // 8 characters, else the id itself.
    static std::string userIdWithoutSite(const std::string& userId);

    // The mobile-site contact row whose "user_id" is the id, or nil.
    static std::shared_ptr<NSManagedObject> getPersonById(const std::string& userId);
    // The product-site contact row whose "qd_id" is the id, or nil.
    static std::shared_ptr<NSManagedObject> getHolloPersonById(const std::string& qdId);

    // "name(remark)" with a non-empty remark, else the name; the short form of the
    // id when there is no row or that text is empty.
    static std::string getUserDisplayNameById(const std::string& userId);
    // The product-site contact's non-empty "qd_nick", else the short form of the id.
    static std::string getHolloUserDisplayNameById(const std::string& qdId);
};
