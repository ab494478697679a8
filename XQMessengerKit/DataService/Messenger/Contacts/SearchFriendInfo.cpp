#include "XQMessengerKit/DataService/Messenger/Contacts/SearchFriendInfo.h"

#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"

QD_PROPERTIES(SearchFriendInfo, userId, nickname, phoneMD5, reason, avatar, signature, distance, gender)

namespace {

std::string utf8(const std::string& bytes) {
    return Utils::stableStringWithUTF8StringWithLength(bytes.data(), bytes.size()).value_or(std::string());
}

}  // namespace

std::shared_ptr<SearchFriendInfo> SearchFriendInfo::infoWithLatentContact(const SLatentContact& person) {
    auto info = std::make_shared<SearchFriendInfo>();
    info->userId = utf8(person.userId);
    info->nickname = utf8(person.nickname);
    info->phoneMD5 = utf8(person.phoneMd5);
    info->reason = utf8(person.reason);
    info->avatar = utf8(person.avatar);
    info->signature = utf8(person.signature);
    info->distance = person.distance;
    info->gender = person.gender;
    return info;
}
