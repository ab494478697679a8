/*
 * Copies a JSON object's values into a store row one attribute at a time. Names that hold local
 * state are skipped, and each remaining value goes through the attribute's own conversion before
 * it is set.
 */
#include "XQMessengerKit/DataService/WebService/NSManagedObject+JSONValues.h"

#include <algorithm>
#include <array>

#include "Platform/ObjectStore/NSEntityDescription.h"

namespace NSManagedObjectJSONValues {

namespace {
constexpr std::array<std::string_view, 6> kLocalAttributes = {"user_id",    "qd_id",       "isFriend",
                                                             "isBlacklist", "isContacts", "profileHasUpdated"};
constexpr std::array<std::string_view, 5> kLocalUserInfoAttributes = {
    "token", "loginId", "latestSyncFriendsFlag", "latestSyncQVFriendsFlag", "qv_group_stamp"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool isLocalAttribute(std::string_view entityName, std::string_view attributeName) {
    // The shared names apply to every entity. The login and sync names apply only in UserInfo, so
    // another entity's "token" attribute is still taken from the answer.
    if (listed(kLocalAttributes, attributeName)) return true;
    return entityName == "UserInfo" && listed(kLocalUserInfoAttributes, attributeName);
}

void setValuesForKeysWithJSONDictionary(const std::shared_ptr<NSManagedObject>& row, const Value& dictionary) {
    if (!row || !row->entity() || !dictionary.isDictionary()) return;
    const NSEntityDescription& entity = *row->entity();
    for (const auto& attribute : entity.attributes()) {
        if (isLocalAttribute(entity.name(), attribute->name())) continue;
        Value value = dictionary[attribute->name()];
        // Absence and JSON null are both skipped, so an answer can never clear an attribute that
        // already has a value.
        if (value.isNilOrNull()) continue;
        auto converted = attribute->coerce(value);
        // A failed or nil conversion leaves the old value in place rather than storing nil.
        if (!converted || converted->isNil()) continue;
        row->setValueForKey(*converted, attribute->name());
    }
}

}  // namespace NSManagedObjectJSONValues
