// Copying server values (a profile's JSON object) into a store row.
#pragma once

#include <memory>
#include <string_view>

#include "Platform/ObjectStore/NSManagedObject.h"

namespace NSManagedObjectJSONValues {

// For each attribute of the row's entity, by its name: the dictionary's value under
// that name, converted to the attribute's kind with the platform's conversions ("12"
// into a number attribute stores 12, 12 into a text attribute stores "12"). A value
// that is absent, the JSON null, or does not convert (a list into a text attribute)
// leaves the attribute as it is. Keys that name no attribute and relationships are
// ignored. The row's key and the local state are never taken from an answer: see
// isLocalAttribute. Nothing happens for a nil row or a value that is no dictionary.
void setValuesForKeysWithJSONDictionary(const std::shared_ptr<NSManagedObject>& row, const Value& dictionary);

// The attributes an answer never sets: the row's key ("user_id", "qd_id"), the local
// contact flags ("isFriend", "isBlacklist", "isContacts", "profileHasUpdated") and, in
// "UserInfo", the login values and the sync stamps ("token", "loginId",
// "latestSyncFriendsFlag", "latestSyncQVFriendsFlag", "qv_group_stamp").
bool isLocalAttribute(std::string_view entityName, std::string_view attributeName);

}  // namespace NSManagedObjectJSONValues
