// Command ids of the messaging protocol, with the time-outs their callers use.
//
// The high byte names the service (0x01 messaging, 0x0D multi-person rooms);
// bit IM_NOTIFY_FLAG marks a notify the server sends unasked.
#pragma once

#include <cstdint>

#include "XQMessengerKit/inet/inetcore/CMscHead.h"

inline constexpr uint32_t IM_NOTIFY_FLAG = 0x00020000;

enum : uint32_t {
    IM_REQ_HEALTHCHECK = 0x01000001,
    IM_REQ_CHECKVERSION = 0x01000002,
    IM_REQ_LOGIN = 0x01000003,
    IM_REQ_LOGOUT = 0x01000007,
    IM_REQ_GETCONTACT = 0x0100000D,
    IM_REQ_GETQDQVCONTACT = 0x0100000E,
    IM_REQ_CHGCONTACT = 0x0100000F,
    IM_REQ_DELCONTACT = 0x01000010,
    IM_REQ_DELOFFLINEMSG = 0x0100001F,
    IM_REQ_GETQVGROUP = 0x01000020,
    IM_REQ_SENDIMMESSAGE = 0x01000021,
    IM_REQ_ADDCONTACTNEW = 0x01000050,
    IM_REQ_ADDCNTACKNEW = 0x01000051,
    IM_REQ_SEARCHLATENTCONTACT = 0x01000061,
    MPCS_REQ_GETROOMINFO = 0x0D000004,
    MPCS_REQ_SENDMSG = 0x0D000005,

    IM_NTF_FORCEDISCONNECT = 0x01020005,
    IM_NTF_STATUS = 0x0102000F,
    IM_NTF_IMMESSAGE = 0x01020010,
    IM_NTF_OPERATIONTIP = 0x0102002B,
    IM_NTF_NEEDAUTHCODE = 0x01020040,
    MPCS_NTF_CREATEROOM = 0x0D020001,
    MPCS_NTF_MESSAGE = 0x0D020005,
    MPCS_NTF_USERSTS = 0x0D020101,
};

// Time-outs in seconds of the calls.
inline constexpr uint32_t kImSyncCallTimeout = 5;        // version check, login
inline constexpr uint32_t kImAsyncCallTimeout = 5;       // contacts, sending, deleting offline messages
inline constexpr uint32_t kImDelOfflineRetryTimeout = 15;  // the one repeat of a failed delete
inline constexpr uint32_t kImGroupListTimeout = 30;      // IM_REQ_GETQVGROUP
inline constexpr uint32_t kMpcsRoomInfoTimeout = 30;     // MPCS_REQ_GETROOMINFO

// Whether a received packet is a notify: by its type, or by the notify bit of its command id.
constexpr bool IsNotifyPacket(int msgtype, uint32_t cmdid) {
    return msgtype == MSC_TYPE_NOTIFY || (cmdid & IM_NOTIFY_FLAG) != 0;
}

// Whether the client handles this notify (all others are ignored).
constexpr bool IsHandledNotify(uint32_t cmdid) {
    switch (cmdid) {
    case IM_NTF_FORCEDISCONNECT:
    case IM_NTF_STATUS:
    case IM_NTF_IMMESSAGE:
    case IM_NTF_OPERATIONTIP:
    case IM_NTF_NEEDAUTHCODE:
    case MPCS_NTF_CREATEROOM:
    case MPCS_NTF_MESSAGE:
    case MPCS_NTF_USERSTS:
        return true;
    default:
        return false;
    }
}
