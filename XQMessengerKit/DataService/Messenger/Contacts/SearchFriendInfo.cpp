/*
 * Builds a SearchFriendInfo from one server search record. Each text field passes through a UTF-8
 * check and is left empty when that check fails. Distance and gender are copied unchanged as
 * numbers.
 */
#include "XQMessengerKit/DataService/Messenger/Contacts/SearchFriendInfo.h"

#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"

QD_PROPERTIES(SearchFriendInfo, userId, nickname, phoneMD5, reason, avatar, signature, distance, gender)

namespace {

// Returns the bytes as text when Utils accepts them as UTF-8 of that exact length, and an empty
// string otherwise, so one unreadable field empties only itself.
std::string textOrEmpty(const std::string& bytes) {
    return Utils::stableStringWithUTF8StringWithLength(bytes.data(), bytes.size()).value_or(std::string());
}

}  // namespace

std::shared_ptr<SearchFriendInfo> SearchFriendInfo::infoWithLatentContact(const SLatentContact& person) {
    auto info = std::make_shared<SearchFriendInfo>();
    info->userId = textOrEmpty(person.userId);
    info->nickname = textOrEmpty(person.nickname);
    info->phoneMD5 = textOrEmpty(person.phoneMd5);
    info->reason = textOrEmpty(person.reason);
    info->avatar = textOrEmpty(person.avatar);
    info->signature = textOrEmpty(person.signature);
    info->distance = person.distance;
    info->gender = person.gender;
    return info;
}
