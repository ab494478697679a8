/*
 * Looks up contact rows by id in the shared data environment's store context and turns them into
 * display names. When there is no row or no text, it falls back to the id without its site prefix.
 */
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"

namespace {

std::shared_ptr<NSManagedObject> firstRow(const char* entity, const char* key, const std::string& id) {
    auto context = DataEnvironment::sharedDataEnvironment()->managedObjectContext();
    // Without a store context every lookup gives nil, and names fall back to the short id.
    if (!context) return nullptr;
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, entity, KeyPath(key) == Value(id),
                                                                            std::nullopt, 0, 0, 1);
    // Only the first matching row is used.
    return rows.empty() ? nullptr : rows.front();
}

std::string textOf(const std::shared_ptr<NSManagedObject>& row, const char* key) {
    // A missing or non-text value reads as empty.
    auto s = row->valueForKey(key).asString();
    return s ? *s : std::string();
}

}  // namespace

std::string ContactDisplayNames::userIdWithoutSite(const std::string& userId) {
    // Ids of 8 characters or fewer come back whole; "abcdefgh123" gives "123", and "abcdefgh"
    // gives itself.
    if (NSString::length(userId) <= kSitePrefixLength) return userId;
    return NSString::substringFromIndex(userId, kSitePrefixLength);
}

std::shared_ptr<NSManagedObject> ContactDisplayNames::getPersonById(const std::string& userId) {
    return firstRow("Person", "user_id", userId);
}

std::shared_ptr<NSManagedObject> ContactDisplayNames::getHolloPersonById(const std::string& qdId) {
    return firstRow("QVPerson", "qd_id", qdId);
}

std::string ContactDisplayNames::getUserDisplayNameById(const std::string& userId) {
    std::string name;
    if (auto person = getPersonById(userId)) {
        name = textOf(person, "name");
        std::string remark = textOf(person, "comments");
        // A name "Ann" with remark "work" gives "Ann(work)"; an empty name with a remark gives
        // "(work)", which then counts as a name.
        if (!remark.empty()) name += "(" + remark + ")";
    }
    return name.empty() ? userIdWithoutSite(userId) : name;
}

std::string ContactDisplayNames::getHolloUserDisplayNameById(const std::string& qdId) {
    std::string nick;
    if (auto person = getHolloPersonById(qdId)) nick = textOf(person, "qd_nick");
    return nick.empty() ? userIdWithoutSite(qdId) : nick;
}
