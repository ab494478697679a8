/*
 * Reads and writes contact rows in the messaging store through a few file-local helpers that fetch
 * the current context, run predicate queries and save. Lookups, sets and counts build a KeyPath
 * predicate and pass it to rows, firstRow or count, each of which answers empty, nullptr or 0 when
 * there is no context. Insert and change methods set the row's keys first and save last, so a
 * caller passing save as false can gather several changes into one later save. Group ids go
 * through storedId on the way in and idOf on the way out. The sync stamps all share one UserInfo
 * row.
 */
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

QD_IMPLEMENT_CLASS(BuddyBizHelper)

namespace {

using Row = BuddyBizHelper::Row;
namespace XQ = NSManagedObjectContextXQInterface;

using messenger_store::env;
// Fetched again on every call, so each helper uses whatever context the environment holds at that
// moment; a null context stops every caller below at its first check.
std::shared_ptr<NSManagedObjectContext> context() { return env()->managedObjectContext(); }

// The empty default predicate is passed on unchanged; getAllHolloPersons and getAllHolloGroups
// rely on it to list every row of their entity.
std::vector<Row> rows(const char* entity, const NSPredicate& predicate = {}) {
    auto c = context();
    if (!c) return {};
    return XQ::getObjectsWithEntityName(c, entity, predicate);
}

// Answers the front of the fetched list, so when several rows match (for example two Person rows
// with the same md5_phone), the row the store lists first wins.
Row firstRow(const char* entity, const NSPredicate& predicate) {
    auto c = context();
    if (!c) return nullptr;
    auto found = XQ::getObjectsWithEntityName(c, entity, predicate, std::nullopt, 0, 0, 1);
    return found.empty() ? nullptr : found.front();
}

// Counts in the store without fetching rows; the result is converted straight to uint64_t.
uint64_t count(const char* entity, const NSPredicate& predicate) {
    auto c = context();
    if (!c) return 0;
    return uint64_t(XQ::getCountWithEntityName(c, entity, predicate));
}

// A missing or non-string value reads as an empty string, so texts() still gives one entry per row
// for rows without the key.
std::string textOf(const Row& row, const char* key) {
    auto s = row->valueForKey(key).asString();
    return s ? *s : std::string();
}

// The output follows the order of the fetched rows, with one string per row.
std::vector<std::string> texts(const std::vector<Row>& found, const char* key) {
    std::vector<std::string> out;
    out.reserve(found.size());
    for (const auto& row : found) out.push_back(textOf(row, key));
    return out;
}

// Unsigned ids are kept as 64-bit integers in the store.
Value storedId(uint64_t id) { return Value(int64_t(id)); }
// Reverses storedId by bit pattern: UINT64_MAX is stored as -1 and read back as UINT64_MAX, so ids
// of 2^63 and above survive the round trip.
uint64_t idOf(const Value& v) { return uint64_t(v.longLongValue()); }

// Shared by the Person and QVPerson queries, because both entities keep the flag under the same
// key.
NSPredicate isFriendPredicate() { return KeyPath("isFriend") == Value(true); }

// Answers nullptr without a context; every caller here checks for it before setting any key.
Row insert(const char* entity) {
    auto c = context();
    if (!c) return nullptr;
    return NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext(entity, c);
}

// True only when saveCoreData answers null.
bool save() { return env()->saveCoreData() == nullptr; }

// The profile request's id list for one new contact: the id and "," for an id
// that carries its site prefix, else nothing.
std::string profileIds(const std::string& id) {
    // Example with the 8-character prefix: a 10-character id gives that id followed by ","; a
    // 5-character id gives "", so the profile request goes out with an empty list.
    return NSString::length(id) >= ContactDisplayNames::kSitePrefixLength ? id + "," : std::string();
}

// Stamps in the UserInfo row.
int64_t userInfoNumber(const char* key) {
    // Without a UserInfo row the answer is 0, and each stamp getter passes that 0 through its cast
    // unchanged.
    auto row = env()->getUserInfo();
    return row ? row->valueForKey(key).longLongValue() : 0;
}

// Stores the value and saves at once; a failed save is not reported to the caller.
void setUserInfoNumber(const char* key, int64_t value) {
    auto row = env()->getUserInfo();
    if (!row) return;
    row->setValueForKey(Value(value), key);
    save();
}

}  // namespace

// Every member declared in the header is static, so this instance carries no state of its own; C++
// runs the initializer once even when first calls race.
std::shared_ptr<BuddyBizHelper> BuddyBizHelper::shareInstance() {
    static const auto shared = std::make_shared<BuddyBizHelper>();  // made once, on first use
    return shared;
}

// ---------------------------------------------------------------- lookups

Row BuddyBizHelper::getPersonById(const std::string& userId) {
    // Matches user_id exactly, whether or not the row is a friend; getFriendById adds the isFriend
    // condition.
    return firstRow("Person", KeyPath("user_id") == Value(userId));
}

Row BuddyBizHelper::getPersonByPhone(const std::string& md5Phone) {
    return firstRow("Person", KeyPath("md5_phone") == Value(md5Phone));
}

Row BuddyBizHelper::getFriendById(const std::string& userId) {
    // Both conditions must hold, so a stored non-friend row gives nullptr here; deleteFriend and
    // modifyFriendNickname… then do nothing.
    return firstRow("Person", (KeyPath("user_id") == Value(userId)) && isFriendPredicate());
}

Row BuddyBizHelper::getHolloPersonById(const std::string& qdId) {
    return firstRow("QVPerson", KeyPath("qd_id") == Value(qdId));
}

Row BuddyBizHelper::getSessionById(const std::string& sessionId) {
    return firstRow("Session", KeyPath("sessionId") == Value(sessionId));
}

Row BuddyBizHelper::getQVSessionById(const std::string& sessionId) {
    return firstRow("QVSession", KeyPath("sessionId") == Value(sessionId));
}

// gid is compared as the stored int64, so groupId has to go through storedId to match the rows
// written by insertQVGroup….
Row BuddyBizHelper::getQVGroup(uint64_t groupId) { return firstRow("QVGroup", KeyPath("gid") == storedId(groupId)); }

// ---------------------------------------------------------------- sets and counts

bool BuddyBizHelper::isFriend(const std::string& userId) {
    // A missing row and a row whose flag is not set both answer false.
    auto person = getPersonById(userId);
    return person && person->valueForKey("isFriend").boolValue();
}

std::vector<Row> BuddyBizHelper::getAllFriends() { return rows("Person", isFriendPredicate()); }

std::vector<std::string> BuddyBizHelper::getAllFriendIds() { return texts(getAllFriends(), "user_id"); }

uint64_t BuddyBizHelper::getFriendCount() { return count("Person", isFriendPredicate()); }

std::vector<std::string> BuddyBizHelper::getAllBlackListIds() {
    // Blacklisted rows are listed whether or not isFriend is set on them.
    return texts(rows("Person", KeyPath("isBlacklist") == Value(true)), "user_id");
}

// Rows made by addPerson… start with isContacts false and are not counted until that flag is set.
uint64_t BuddyBizHelper::getContactsCount() { return count("Person", KeyPath("isContacts") == Value(true)); }

std::vector<Row> BuddyBizHelper::getAllHolloPersons() { return rows("QVPerson"); }

std::vector<Row> BuddyBizHelper::getAllHolloFriends() { return rows("QVPerson", isFriendPredicate()); }

std::vector<std::string> BuddyBizHelper::getAllHolloFriendIds() { return texts(getAllHolloFriends(), "qd_id"); }

uint64_t BuddyBizHelper::getHolloFriendCount() { return count("QVPerson", isFriendPredicate()); }

std::vector<Row> BuddyBizHelper::getAllHolloGroups() { return rows("QVGroup"); }

// Two different cases give nullopt: no group row has the id, or the row's name is not a string.
std::optional<std::string> BuddyBizHelper::getQVGroupName(uint64_t groupId) {
    auto group = getQVGroup(groupId);
    if (!group) return std::nullopt;
    return group->valueForKey("name").asString();
}

uint64_t BuddyBizHelper::getParentGroupId(uint64_t groupId) {
    auto group = getQVGroup(groupId);
    // Groups made through addHolloFriend… are stored with parent 0, and that 0 is answered here;
    // kNoParentGroup is answered only for an unknown id.
    return group ? idOf(group->valueForKey("parent")) : kNoParentGroup;
}

// ---------------------------------------------------------------- changes

Row BuddyBizHelper::addPersonWithTypeWithNameWithTx(const std::string& userId, bool isFriend, const std::string& name,
                                                    bool save) {
    // Always asks for the profile; the addFriend… path calls the …WithGetProf form with getProfile
    // false instead.
    return addPersonWithTypeWithNameWithTxWithGetProf(userId, isFriend, name, save, true);
}

Row BuddyBizHelper::addPersonWithTypeWithNameWithTxWithGetProf(const std::string& userId, bool isFriend,
                                                               const std::string& name, bool saveIt,
                                                               bool getProfile) {
    // Inserts without looking up first, so calling this for an id that is already stored leaves
    // two Person rows, and firstRow then answers whichever one the store lists first.
    auto person = insert("Person");
    if (!person) return nullptr;
    person->setValueForKey(Value(userId), "user_id");
    person->setValueForKey(Value(name), "name");
    person->setValueForKey(Value(false), "isContacts");
    person->setValueForKey(Value(isFriend), "isFriend");
    // Started before the save and without a delegate, so the request goes out even when the save
    // below fails.
    if (getProfile)
        GetUsersProfileDataRequest::requestWithDelegateWithParameters(
            nullptr, Value::dictionary({{"uids", Value(profileIds(userId))}}));
    // With saveIt false the row is answered unsaved, and the caller must save later.
    if (saveIt && !save()) return nullptr;
    return person;
}

Row BuddyBizHelper::addHolloPersonWithTypeWithNameWithTx(const std::string& qdId, bool isFriend,
                                                         const std::string& name, bool save) {
    return addHolloPersonWithTypeWithNameWithTxWithGetProf(qdId, isFriend, name, save, true);
}

Row BuddyBizHelper::addHolloPersonWithTypeWithNameWithTxWithGetProf(const std::string& qdId, bool isFriend,
                                                                    const std::string& name, bool saveIt,
                                                                    bool getProfile) {
    auto person = insert("QVPerson");
    if (!person) return nullptr;
    person->setValueForKey(Value(qdId), "qd_id");
    // Without a name the id's short form (the whole id when it has no site prefix).
    person->setValueForKey(Value(name.empty() ? ContactDisplayNames::userIdWithoutSite(qdId) : name), "qd_nick");
    person->setValueForKey(Value(isFriend), "isFriend");
    // Uses the same profileIds rule as Person rows, under the product-site request's qd_ids key.
    if (getProfile)
        GetQuendaUsersProfileDataRequest::requestWithDelegateWithParameters(
            nullptr, Value::dictionary({{"qd_ids", Value(profileIds(qdId))}}));
    if (saveIt && !save()) return nullptr;
    return person;
}

void BuddyBizHelper::addFriendWithNicknameAndMd5Phone(const std::string& userId, const std::string& name,
                                                      const std::string& md5Phone) {
    addFriendWithNicknameAndMd5PhoneWithSave(userId, name, md5Phone, true);
}

void BuddyBizHelper::addFriendWithNicknameAndMd5PhoneWithSave(const std::string& userId, const std::string& name,
                                                              const std::string& md5Phone, bool saveIt) {
    auto person = getPersonById(userId);
    // On this path the profile fetch is off; with saveIt a new row is saved here, before
    // makeFriend sets the phone hash, and saved again below.
    if (!person) person = addPersonWithTypeWithNameWithTxWithGetProf(userId, true, name, saveIt, false);
    // No row could be found or made, so nothing is changed or saved.
    if (!person) return;
    makeFriend(person, name, md5Phone);
    // The result of the save is ignored.
    if (saveIt) save();
}

void BuddyBizHelper::makeFriend(const Row& person, const std::string& name, const std::string& md5Phone) {
    // Empty arguments leave the stored name and phone hash as they were, so a later call with only
    // an id keeps the earlier data.
    if (!name.empty()) person->setValueForKey(Value(name), "name");
    if (!md5Phone.empty()) person->setValueForKey(Value(md5Phone), "md5_phone");
    person->setValueForKey(Value(true), "isFriend");
}

void BuddyBizHelper::addFriendWithNicknameAndMd5PhoneLatestSyncFriendsFlag(const std::string& userId,
                                                                           const std::string& name,
                                                                           const std::string& md5Phone,
                                                                           int32_t stamp) {
    // The stamp below is written and saved even when no friend row could be made.
    addFriendWithNicknameAndMd5Phone(userId, name, md5Phone);
    setLatestSyncFriendsFlag(stamp);
}

void BuddyBizHelper::deleteFriend(const std::string& userId) {
    // Only rows that are still friends are touched; an id that is not a friend, or is not stored
    // at all, is ignored without a save.
    auto person = getFriendById(userId);
    if (!person) return;
    // The row itself stays, so its name, phone hash and remark are still there when addFriend…
    // later finds it again.
    person->setValueForKey(Value(false), "isFriend");
    save();
}

void BuddyBizHelper::modifyFriendNicknameNewNickname(const std::string& userId, const std::string& remark) {
    auto person = getFriendById(userId);
    if (!person) return;
    // The remark goes to comments and leaves name untouched; an empty remark is stored as given.
    person->setValueForKey(Value(remark), "comments");
    save();
}

void BuddyBizHelper::modifyFriendNicknameNewNicknameLatestSyncFriendsFlag(const std::string& userId,
                                                                          const std::string& remark, int32_t stamp) {
    modifyFriendNicknameNewNickname(userId, remark);
    setLatestSyncFriendsFlag(stamp);
}

void BuddyBizHelper::addHolloFriendWithNicknameWithGroupIdWithSaveWithPersonWithGroups(
    const std::string& qdId, const std::string& nickname, uint64_t groupId, bool saveIt, Row person,
    GroupMap& groups) {
    // The group is looked up by its whole 64-bit id: a shorter key would never find
    // groups of 2^31 and above and make a new one on every list.
    Row group;
    // The caller's map lives across one list, so a group found or made once is reused for the rest
    // of that list.
    if (auto it = groups.find(groupId); it != groups.end()) {
        group = it->second;
    } else {
        // No name is passed, so an existing group comes back unchanged, keeping its name and
        // parent; only a new group gets kUngroupedName and parent 0. With save false, the group is
        // committed by the person's save or by the caller's.
        group = insertQVGroupWithNameWithParentIdAndSave(groupId, std::nullopt, 0, false);
        // The key is read back through idOf, which equals groupId because storedId and idOf
        // round-trip.
        if (group) groups[idOf(group->valueForKey("gid"))] = group;
    }
    // A row supplied by the caller is used as given; otherwise a new one is inserted without a
    // profile request.
    if (!person) person = addHolloPersonWithTypeWithNameWithTxWithGetProf(qdId, true, nickname, saveIt, false);
    if (!person) return;
    // Without a group the person is still made a friend, just not linked to any group.
    if (group) group->addRelatedObjectForKey(person, "members");
    person->setValueForKey(Value(Utils::genNewSearchFieldMIF(std::nullopt, nickname)), "full_name");
    person->setValueForKey(Value(true), "isFriend");
    person->setValueForKey(Value(nickname), "qd_nick");
    // Derived from the same nickname just stored in qd_nick, so the sort key and the shown name
    // agree.
    person->setValueForKey(Value(sectionNameForText(nickname)), "sectionName");
    if (saveIt) save();
}

Row BuddyBizHelper::insertQVGroupWithNameWithParentIdAndSave(uint64_t groupId, const std::optional<std::string>& name,
                                                             uint64_t parentId, bool saveIt) {
    auto group = getQVGroup(groupId);
    if (group) {
        // Without a name, an existing group is answered untouched, which skips the parent and
        // section updates below.
        if (!name) return group;
        group->setValueForKey(Value(*name), "name");
    } else {
        group = insert("QVGroup");
        if (!group) return nullptr;
        group->setValueForKey(storedId(groupId), "gid");
        // A new group without a name is named kUngroupedName, and its section name is derived from
        // that name.
        group->setValueForKey(Value(name ? *name : std::string(kUngroupedName)), "name");
    }
    // Also reached for an existing group that is given a name, so renaming overwrites the parent
    // as well.
    group->setValueForKey(storedId(parentId), "parent");
    // Read back from the row, so the section follows the stored name whichever branch set it.
    group->setValueForKey(Value(sectionNameForText(textOf(group, "name"))), "sectionName");
    if (saveIt) save();
    return group;
}

// ---------------------------------------------------------------- names and stamps

std::string BuddyBizHelper::getUserDisplayNameById(const std::string& userId) {
    return ContactDisplayNames::getUserDisplayNameById(userId);
}

std::string BuddyBizHelper::getHolloUserDisplayNameById(const std::string& qdId) {
    return ContactDisplayNames::getHolloUserDisplayNameById(qdId);
}

std::string BuddyBizHelper::sectionNameForText(const std::string& t) {
    // Both ranges lie in the basic plane, so the first UTF-16 unit is the whole character.
    const char16_t c = NSString::characterAtIndex(t, 0);
    const char* prefix = nullptr;
    if (c >= 0xF900 && c <= 0xFA2D) prefix = "\xEF\xA4\x80";  // U+F900
    else if (c >= 0x4E00 && c <= 0x9FA5) prefix = "\xE4\xB8\x80";  // U+4E00
    // Example: a text starting with U+5F20 falls in the second range and becomes the U+4E00 bytes,
    // then the letter getPinyinCapChar gives for that first character, then the whole text. A text
    // starting with 'B' (U+0042) matches neither range and is answered unchanged.
    if (!prefix) return t;
    auto letter = Utils::getPinyinCapChar(NSString::substringToIndex(t, 1));
    // When getPinyinCapChar gives no letter, the key is just the prefix followed by the text.
    return prefix + letter.value_or(std::string()) + t;
}

// Cast back to int32_t, so any value written by setLatestSyncFriendsFlag reads back exactly.
int32_t BuddyBizHelper::getLatestSyncFriendsFlag() { return int32_t(userInfoNumber("latestSyncFriendsFlag")); }

void BuddyBizHelper::setLatestSyncFriendsFlag(int32_t stamp) { setUserInfoNumber("latestSyncFriendsFlag", stamp); }

uint32_t BuddyBizHelper::getLatestSyncHolloFriendsFlag() {
    // Kept in the int64 store and cast back to uint32_t, so stamps up to 4294967295 read back
    // unchanged.
    return uint32_t(userInfoNumber("latestSyncQVFriendsFlag"));
}

void BuddyBizHelper::setLatestSyncHolloFriendsFlag(uint32_t stamp) {
    // Widened first, so a stamp of 3000000000 is stored as a positive number rather than as a
    // negative int32.
    setUserInfoNumber("latestSyncQVFriendsFlag", int64_t(stamp));
}

int32_t BuddyBizHelper::getQVGroupStamp() { return int32_t(userInfoNumber("qv_group_stamp")); }

void BuddyBizHelper::setQVGroupStamp(int32_t stamp) { setUserInfoNumber("qv_group_stamp", stamp); }
