// The contacts in the messaging store: lookups of people, groups and sessions by
// id, inserts, the friend and blacklist sets, display and section names, and the
// sync stamps of the friend lists.
//
// Two contact worlds live side by side: mobile-site people (entity Person, key
// "user_id") and product-site contacts (entity QVPerson, key "qd_id", grouped in
// QVGroup rows keyed by the unsigned 64-bit "gid"). Every user id carries an
// 8-character site prefix.
//
// Every operation works on the calling thread's store context of the account
// environment and saves with its saveCoreData where it says "save". Without a
// store (no user logged in) lookups find nothing, counts are 0 and changes do
// nothing. A lookup answers the first matching row, or nullptr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Runtime/NSObject.h"

class BuddyBizHelper : public NSObject {
    QD_CLASS(BuddyBizHelper, NSObject)
public:
    using Row = std::shared_ptr<NSManagedObject>;
    // QVGroup rows by their "gid", as addHolloFriend… keeps them during one list.
    using GroupMap = std::unordered_map<uint64_t, Row>;

    // Name of a group made for a group id that is not stored.
    static constexpr const char* kUngroupedName = "未分组联系人";
    // getParentGroupId of a group that is not stored (all 64 bits set).
    static constexpr uint64_t kNoParentGroup = UINT64_MAX;

    static std::shared_ptr<BuddyBizHelper> shareInstance();

    // ---- Lookups.
    static Row getPersonById(const std::string& userId);
    static Row getPersonByPhone(const std::string& md5Phone);
    static Row getFriendById(const std::string& userId);
    static Row getHolloPersonById(const std::string& qdId);
    static Row getSessionById(const std::string& sessionId);
    static Row getQVSessionById(const std::string& sessionId);
    static Row getQVGroup(uint64_t groupId);

    // ---- Sets and counts.
    static bool isFriend(const std::string& userId);
    static std::vector<Row> getAllFriends();
    static std::vector<std::string> getAllFriendIds();
    static uint64_t getFriendCount();
    static std::vector<std::string> getAllBlackListIds();
    static std::vector<std::string> getBlacklistIds() { return getAllBlackListIds(); }
    static uint64_t getContactsCount();
    static std::vector<Row> getAllHolloPersons();
    static std::vector<Row> getAllHolloFriends();
    static std::vector<std::string> getAllHolloFriendIds();
    static uint64_t getHolloFriendCount();
    static std::vector<Row> getAllHolloGroups();
    static std::optional<std::string> getQVGroupName(uint64_t groupId);
    // kNoParentGroup when the group is not stored.
    static uint64_t getParentGroupId(uint64_t groupId);

    // ---- Changes.
    // A new Person row (always inserted: callers look up first) with the id, the name
    // and the friend flag. With getProfile the profiles request is started for it
    // ("uids" is the id and "," for an id of 8 characters or more, else empty). With
    // save the store is saved, and a failed save answers nullptr.
    static Row addPersonWithTypeWithNameWithTx(const std::string& userId, bool isFriend, const std::string& name,
                                               bool save);
    static Row addPersonWithTypeWithNameWithTxWithGetProf(const std::string& userId, bool isFriend,
                                                          const std::string& name, bool save, bool getProfile);
    // The same for a QVPerson ("qd_nick" is the name, or the short form of the id when
    // the name is empty; the request is the product-site profiles request, "qd_ids").
    static Row addHolloPersonWithTypeWithNameWithTx(const std::string& qdId, bool isFriend, const std::string& name,
                                                    bool save);
    static Row addHolloPersonWithTypeWithNameWithTxWithGetProf(const std::string& qdId, bool isFriend,
                                                               const std::string& name, bool save, bool getProfile);

    // Makes the person a friend: the existing row, else a new one (no profile fetch);
    // a non-empty name and phone hash are stored. Saves (unless save is NO).
    static void addFriendWithNicknameAndMd5Phone(const std::string& userId, const std::string& name,
                                                 const std::string& md5Phone);
    static void addFriendWithNicknameAndMd5PhoneWithSave(const std::string& userId, const std::string& name,
                                                         const std::string& md5Phone, bool save);
    static void addFriendWithNicknameAndMd5PhoneLatestSyncFriendsFlag(const std::string& userId,
                                                                      const std::string& name,
                                                                      const std::string& md5Phone, int32_t stamp);
    // The friend row stops being a friend (the row stays); saves.
    static void deleteFriend(const std::string& userId);
    // The friend row's remark ("comments"); saves.
    static void modifyFriendNicknameNewNickname(const std::string& userId, const std::string& remark);
    static void modifyFriendNicknameNewNicknameLatestSyncFriendsFlag(const std::string& userId,
                                                                     const std::string& remark, int32_t stamp);
    // Makes the product-site contact a friend in its group: the group comes from the
    // map (made, and put into the map, when missing), the row is the given one or a
    // new one; nickname, search field and section name are set.
    static void addHolloFriendWithNicknameWithGroupIdWithSaveWithPersonWithGroups(const std::string& qdId,
                                                                                  const std::string& nickname,
                                                                                  uint64_t groupId, bool save,
                                                                                  Row person, GroupMap& groups);
    // The group of the id: an existing one keeps its name unless one is given; a new
    // one is named kUngroupedName without a name. Parent and section name are set.
    static Row insertQVGroupWithNameWithParentIdAndSave(uint64_t groupId, const std::optional<std::string>& name,
                                                        uint64_t parentId, bool save);

    // ---- Names and stamps.
    static std::string getUserDisplayNameById(const std::string& userId);
    static std::string getHolloUserDisplayNameById(const std::string& qdId);
    // The sort key of a text: a text beginning with a CJK compatibility ideograph
    // (U+F900…U+FA2D) gets U+F900, one beginning with a unified ideograph
    // (U+4E00…U+9FA5) U+4E00, each followed by the first character's index letter;
    // any other text is its own key.
    static std::string sectionNameForText(const std::string& text);
    // The stamps live in the UserInfo row: 0 without it; a setter stores and saves,
    // and does nothing without the row.
    static int32_t getLatestSyncFriendsFlag();
    static void setLatestSyncFriendsFlag(int32_t stamp);
    static uint32_t getLatestSyncHolloFriendsFlag();
    static void setLatestSyncHolloFriendsFlag(uint32_t stamp);
    static int32_t getQVGroupStamp();
    static void setQVGroupStamp(int32_t stamp);

private:
    friend class BuddyBizDB;
    // The friend part of addFriend…: the row (found or made by the caller) takes a
    // non-empty name and phone hash and becomes a friend.
    static void makeFriend(const Row& person, const std::string& name, const std::string& md5Phone);
};
