// Bodies of the session commands: version check, login, logout and the
// forced-disconnect notify.
#pragma once

#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/CPackRecord.h"

// Longest texts the login sends; longer ones go out empty.
inline constexpr size_t kMaxPasswordLength = 48;
// Both limits act through the PackField length argument: the check-version and login requests cap
// version at 128, and only the login caps password at 48, so a 130-character version is sent empty
// in both.
inline constexpr size_t kMaxVersionLength = 128;

struct CImReqCheckversion : CPackRecord<CImReqCheckversion> {
    std::string version;
    static constexpr auto layout() {
        using R = CImReqCheckversion;
        return PackLayout(1, PackField<FT_STRING, kMaxVersionLength>(&R::version));
    }
    bool operator==(const CImReqCheckversion&) const = default;
};

// retcode is 32-bit here (FT_UINT32), as in the login answer, and all three fields are counted as
// required.
struct CImRspCheckversion : CPackRecord<CImRspCheckversion> {
    uint32_t retcode = 0;
    std::string rspString2;
    std::string sessionKey;
    static constexpr auto layout() {
        using R = CImRspCheckversion;
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_STRING>(&R::rspString2),
                          PackField<FT_STRING>(&R::sessionKey));
    }
    bool operator==(const CImRspCheckversion&) const = default;
};

// Eleven fields, all counted as required; of its texts only password and version are given a
// length limit in the layout.
struct CImReqLogin : CPackRecord<CImReqLogin> {
    uint8_t pwType = 0;
    std::string password;  // password or messaging token
    std::string version;
    uint32_t loginValue4 = 0;
    std::string checkCode;
    std::string clientId;
    uint8_t devType = 0;
    std::string osVersion;
    double extraDouble1 = 0;
    double extraDouble2 = 0;
    std::string authCodeUrl;
    static constexpr auto layout() {
        using R = CImReqLogin;
        return PackLayout(11, PackField<FT_UINT8>(&R::pwType),
                          PackField<FT_STRING, kMaxPasswordLength>(&R::password),
                          PackField<FT_STRING, kMaxVersionLength>(&R::version), PackField<FT_UINT32>(&R::loginValue4),
                          PackField<FT_STRING>(&R::checkCode), PackField<FT_STRING>(&R::clientId),
                          PackField<FT_UINT8>(&R::devType), PackField<FT_STRING>(&R::osVersion),
                          PackField<FT_DOUBLE>(&R::extraDouble1), PackField<FT_DOUBLE>(&R::extraDouble2),
                          PackField<FT_STRING>(&R::authCodeUrl));
    }
    // The defaulted == compares every field, so two logins differing only in extraDouble1 compare
    // unequal, and a NaN in either double makes a record unequal to itself.
    bool operator==(const CImReqLogin&) const = default;
};

// Fifteen fields with PackLayout given 14: authCodeUrl, the last, is the one marked optional.
struct CImRspLogin : CPackRecord<CImRspLogin> {
    uint32_t retcode = 0;
    uint32_t rspValue2 = 0;
    uint32_t serverTime = 0;
    std::string sessionKey;
    std::string token;
    std::string rspString6;
    std::string rspString7;
    uint32_t rspValue8 = 0;
    std::string rspString9;
    std::string newestVersion;
    std::string newestVersionUrl;
    std::string newestVersionDesc;
    std::string userId;
    std::string nickname;
    std::string authCodeUrl;  // optional
    static constexpr auto layout() {
        using R = CImRspLogin;
        return PackLayout(14, PackField<FT_UINT32>(&R::retcode), PackField<FT_UINT32>(&R::rspValue2),
                          PackField<FT_UINT32>(&R::serverTime), PackField<FT_STRING>(&R::sessionKey),
                          PackField<FT_STRING>(&R::token), PackField<FT_STRING>(&R::rspString6),
                          PackField<FT_STRING>(&R::rspString7), PackField<FT_UINT32>(&R::rspValue8),
                          PackField<FT_STRING>(&R::rspString9), PackField<FT_STRING>(&R::newestVersion),
                          PackField<FT_STRING>(&R::newestVersionUrl), PackField<FT_STRING>(&R::newestVersionDesc),
                          PackField<FT_STRING>(&R::userId), PackField<FT_STRING>(&R::nickname),
                          PackField<FT_STRING>(&R::authCodeUrl));
    }
    bool operator==(const CImRspLogin&) const = default;
};

// logoutType is packed as a 32-bit value though only 1 and 0 are named for it.
struct CImReqLogout : CPackRecord<CImReqLogout> {
    std::string loginId;
    uint32_t logoutType = 0;  // 1: the user logs out; 0: the client does on its own
    static constexpr auto layout() {
        using R = CImReqLogout;
        return PackLayout(2, PackField<FT_STRING>(&R::loginId), PackField<FT_UINT32>(&R::logoutType));
    }
    bool operator==(const CImReqLogout&) const = default;
};

// Four fields, all counted as required; fdValue1, fdString2 and fdString3 are packed in the order
// shown, before clientId.
struct CImNtfForcedisconnect : CPackRecord<CImNtfForcedisconnect> {
    uint8_t fdValue1 = 0;
    std::string fdString2;
    std::string fdString3;
    std::string clientId;  // the login that displaced this one
    static constexpr auto layout() {
        using R = CImNtfForcedisconnect;
        return PackLayout(4, PackField<FT_UINT8>(&R::fdValue1), PackField<FT_STRING>(&R::fdString2),
                          PackField<FT_STRING>(&R::fdString3), PackField<FT_STRING>(&R::clientId));
    }
    bool operator==(const CImNtfForcedisconnect&) const = default;
};
