// One person found by a contact search, as the server described them. Texts that
// are not UTF-8 arrive empty; distance and gender are the server's own units and codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

struct SLatentContact;

class SearchFriendInfo : public NSObject {
    QD_CLASS(SearchFriendInfo, NSObject)
public:
    SearchFriendInfo() = default;
    static std::shared_ptr<SearchFriendInfo> infoWithLatentContact(const SLatentContact& person);

    std::string userId;
    std::string nickname;
    std::string phoneMD5;
    std::string reason;
    std::string avatar;
    std::string signature;
    int32_t distance = 0;
    int32_t gender = 0;
};
