// Applies what the contact operations bring back from the server to the contact
// rows of the messaging store (whole friend lists and single changes), and keeps
// the friend-list sync stamps. One shared instance; it holds no state.
//
// Friend-list entries (resetBuddyListForList): dictionaries with "cntid" (user
// id), "nickname" and "md5phone". Product-site entries
// (resetHolloContactListForList): "cntid", "nickname" and "groupid" (unsigned
// 64-bit). Friends missing from a new list become non-friends; their rows stay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class BuddyBizDB : public NSObject {
    QD_CLASS(BuddyBizDB, NSObject)
public:
    // The product-site list lets the run loop serve pending events after the first
    // applied entry and after every further kYieldEvery entries.
    static constexpr size_t kYieldEvery = 200;

    static std::shared_ptr<BuddyBizDB> sharedInstance();

    // The local friend count and the stored friend-list stamp.
    void loadSyncFlagForFlag(uint64_t* count, int32_t* stamp);
    // The same for the product-site friend list.
    void loadSyncHolloFlagForFlag(uint64_t* count, uint32_t* stamp);

    // Applies a whole friend list (the own id is never made a friend), saves and
    // stores the stamp. Answers the ids whose profiles need fetching: the new
    // friends and every earlier friend whose profile was never fetched.
    std::vector<std::string> resetBuddyListForList(int32_t stamp, const Array& entries);
    // Applies a whole product-site contact list (ids of 8 characters or fewer are
    // skipped) and saves; the caller stores the stamp. Answers the applied ids.
    // Runs the calling thread's run loop while it works: meant for the main thread.
    std::vector<std::string> resetHolloContactListForList(uint32_t stamp, const Array& entries);

    void addBuddyAndNameAndMd5PhoneAndFlag(const std::string& userId, const std::string& name,
                                           const std::string& md5Phone, int32_t stamp);
    // The friend-list stamp is left as it is.
    void delBuddysAndFlag(const std::vector<std::string>& userIds, int32_t stamp);
    void modifyContactNicknameNewNameAndFlag(const std::string& userId, const std::string& remark, int32_t stamp);
};
