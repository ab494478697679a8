/*
 * Writes contact lists and single contact changes into the store's person rows through
 * BuddyBizHelper, and reads back the sync counts and stamps. A whole-list reset first clears the
 * friend flag of every current friend. It then looks up or creates one row per listed id and makes
 * it a friend again, so friends left out of the list keep their rows but lose the flag. Each list
 * is saved once at the end with DataEnvironment::saveCoreData rather than per entry. The
 * single-change methods only forward to BuddyBizHelper.
 */
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"

#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"

QD_IMPLEMENT_CLASS(BuddyBizDB)

namespace {

// The text under a key of an entry; nothing when it is absent or not a text.
std::optional<std::string> entryText(const Value& entry, const char* key) { return entry[key].asString(); }

std::string entryTextOrEmpty(const Value& entry, const char* key) { return entryText(entry, key).value_or(""); }

std::vector<BuddyBizHelper::Row> allPersons() {
    auto context = DataEnvironment::sharedDataEnvironment()->managedObjectContext();
    // Without a context the lookup is empty, so every listed id counts as unknown and goes to
    // addPerson….
    if (!context) return {};
    return NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, "Person");
}

}  // namespace

std::shared_ptr<BuddyBizDB> BuddyBizDB::sharedInstance() {
    // A function-local static is initialized once, even when first reached from several threads at
    // the same time.
    static const auto shared = std::make_shared<BuddyBizDB>();  // made once, on first use
    return shared;
}

void BuddyBizDB::loadSyncFlagForFlag(uint64_t* count, int32_t* stamp) {
    // A null pointer skips that value, so callers may ask for only the count or only the stamp.
    if (count) *count = BuddyBizHelper::getFriendCount();
    if (stamp) *stamp = BuddyBizHelper::getLatestSyncFriendsFlag();
}

void BuddyBizDB::loadSyncHolloFlagForFlag(uint64_t* count, uint32_t* stamp) {
    if (count) *count = BuddyBizHelper::getHolloFriendCount();
    if (stamp) *stamp = BuddyBizHelper::getLatestSyncHolloFriendsFlag();
}

std::vector<std::string> BuddyBizDB::resetBuddyListForList(int32_t stamp, const Array& entries) {
    std::vector<std::string> ids;
    for (const Value& entry : entries) {
        auto id = entryText(entry, "cntid");
        // Entries without a text "cntid" are logged and left out of both the new-friend check and
        // the apply loop below.
        if (!id) {
            MessengerLog::log("resetBuddyList exist nil item!");
            continue;
        }
        ids.push_back(*id);
    }

    auto friends = BuddyBizHelper::getAllFriends();
    std::unordered_set<std::string> friendIds;
    for (const auto& row : friends) {
        if (auto id = row->valueForKey("user_id").asString()) friendIds.insert(*id);
    }
    std::vector<std::string> result;
    // These are the ids listed but not yet friends. An id listed twice is answered twice, and the
    // own id is answered when it is listed and is no friend.
    for (const auto& id : ids)
        if (!friendIds.count(id)) result.push_back(id);

    for (const auto& row : friends) {
        // Every earlier friend loses the flag here; makeFriend below sets it again for those still
        // listed.
        row->setValueForKey(Value(false), "isFriend");
        if (!row->valueForKey("profileHasUpdated").boolValue()) {
            // Earlier friends with an unfetched profile are answered whether or not they are still
            // listed. They cannot repeat ids from the first part, which holds only non-friends.
            if (auto id = row->valueForKey("user_id").asString()) result.push_back(*id);
        }
    }

    // As addFriend… for every entry but the own id, with the rows looked up in one
    // fetch (the first row of an id, as getPersonById answers) instead of one each.
    std::unordered_map<std::string, BuddyBizHelper::Row> persons;
    for (const auto& row : allPersons()) {
        if (auto id = row->valueForKey("user_id").asString()) persons.emplace(*id, row);
    }
    const std::string ownId = DataEnvironment::sharedDataEnvironment()->getUserId();
    for (const Value& entry : entries) {
        auto id = entryText(entry, "cntid");
        if (!id || *id == ownId) continue;
        std::string name = entryTextOrEmpty(entry, "nickname");
        // operator[] inserts an empty row for an unknown id, which addPerson… then fills. A later
        // entry with the same id reuses that row instead of creating a second one.
        auto& row = persons[*id];
        if (!row) row = BuddyBizHelper::addPersonWithTypeWithNameWithTxWithGetProf(*id, true, name, false, false);
        // When no row could be made, the entry gets no friend flag.
        if (row) BuddyBizHelper::makeFriend(row, name, entryTextOrEmpty(entry, "md5phone"));
    }

    DataEnvironment::sharedDataEnvironment()->saveCoreData();
    // The stamp is stored only after the whole list was applied and the save was run.
    BuddyBizHelper::setLatestSyncFriendsFlag(stamp);
    return result;
}

std::vector<std::string> BuddyBizDB::resetHolloContactListForList(uint32_t, const Array& entries) {
    BuddyBizHelper::GroupMap groups;
    for (const auto& group : BuddyBizHelper::getAllHolloGroups()) {
        Value gid = group->valueForKey("gid");
        // Groups without a gid are left out. For two groups with the same gid, emplace keeps the
        // first.
        if (gid.isNil() || gid.isNull()) continue;
        groups.emplace(uint64_t(gid.longLongValue()), group);
    }

    for (const auto& row : BuddyBizHelper::getAllHolloFriends()) row->setValueForKey(Value(false), "isFriend");

    // Every stored contact by id (the first row of an id, as the lookup answers), so
    // that a contact who was no friend, or one who left the list and comes back, keeps
    // its one row instead of getting another.
    std::unordered_map<std::string, BuddyBizHelper::Row> persons;
    for (const auto& row : BuddyBizHelper::getAllHolloPersons()) {
        if (auto id = row->valueForKey("qd_id").asString()) persons.emplace(*id, row);
    }

    std::vector<std::string> applied;
    for (const Value& entry : entries) {
        auto id = entryText(entry, "cntid");
        // Ids not longer than kSitePrefixLength are skipped and not answered.
        if (!id || NSString::length(*id) <= ContactDisplayNames::kSitePrefixLength) continue;
        std::string nickname = entryTextOrEmpty(entry, "nickname");
        // An absent or empty nickname falls back to ContactDisplayNames::userIdWithoutSite of the
        // id.
        if (nickname.empty()) nickname = ContactDisplayNames::userIdWithoutSite(*id);
        auto& row = persons[*id];
        if (!row) row = BuddyBizHelper::addHolloPersonWithTypeWithNameWithTxWithGetProf(*id, true, nickname, false, false);
        BuddyBizHelper::addHolloFriendWithNicknameWithGroupIdWithSaveWithPersonWithGroups(
            *id, nickname, entry["groupid"].unsignedLongLongValue(), false, row, groups);
        applied.push_back(*id);
        // Pending events are served during long lists.
        if (applied.size() % kYieldEvery == 1) NSRunLoop::currentRunLoop()->runOnce();
    }

    DataEnvironment::sharedDataEnvironment()->saveCoreData();
    return applied;
}

void BuddyBizDB::addBuddyAndNameAndMd5PhoneAndFlag(const std::string& userId, const std::string& name,
                                                   const std::string& md5Phone, int32_t stamp) {
    BuddyBizHelper::addFriendWithNicknameAndMd5PhoneLatestSyncFriendsFlag(userId, name, md5Phone, stamp);
}

void BuddyBizDB::delBuddysAndFlag(const std::vector<std::string>& userIds, int32_t) {
    // Each id goes to deleteFriend on its own, in the given order.
    for (const auto& id : userIds) BuddyBizHelper::deleteFriend(id);
}

void BuddyBizDB::modifyContactNicknameNewNameAndFlag(const std::string& userId, const std::string& remark,
                                                     int32_t stamp) {
    BuddyBizHelper::modifyFriendNicknameNewNicknameLatestSyncFriendsFlag(userId, remark, stamp);
}
