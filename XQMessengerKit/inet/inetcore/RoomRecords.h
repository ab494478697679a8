// Bodies of the multi-person chat rooms: room info, room send, and the three
// room notifies. A room is known by its room id, which is also the id of its
// chat session.
#pragma once

#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/CPackRecord.h"

// A member entry of a room; not a CPackRecord itself, it is packed only through SRoomInfo's
// members field by this layout.
struct SRoomUserInfo {
    std::string userId;
    std::string nickname;
    static constexpr auto layout() {
        using R = SRoomUserInfo;
        return PackLayout(2, PackField<FT_STRING>(&R::userId), PackField<FT_STRING>(&R::nickname));
    }
    bool operator==(const SRoomUserInfo&) const = default;
};

// One room message, packed through SRoomInfo's messages field; content holds another packed record
// as bytes, so it is an FT_STRING field here.
struct SMpcsMessage {
    std::string senderId;
    uint8_t msgType = 0;  // 0: chat message
    std::string content;  // packed SMessageBody
    int64_t sendTime = 0;
    uint64_t msgSeq = 0;  // optional
    // PackLayout is given 4 while five fields follow; msgSeq, the fifth and last, is the one
    // marked optional, as messageTimeFlag is in SRoomInfo with 6 of 7.
    static constexpr auto layout() {
        using R = SMpcsMessage;
        return PackLayout(4, PackField<FT_STRING>(&R::senderId), PackField<FT_UINT8>(&R::msgType),
                          PackField<FT_STRING>(&R::content), PackField<FT_INT64>(&R::sendTime),
                          PackField<FT_UINT64>(&R::msgSeq));
    }
    bool operator==(const SMpcsMessage&) const = default;
};

// The full state of one room; the room-info answer and the create-room notify both carry it as an
// FT_STRUCT field packed by this layout.
struct SRoomInfo {
    std::string roomId;
    std::string roomName;
    int64_t memberTimeFlag = 0;
    // members and messages are VECTOR holders, so copying an SRoomInfo shares their items until
    // one copy changes them; the defaulted == compares them item by item unless they share one
    // node.
    VECTOR<SRoomUserInfo> members;
    int64_t roomValue5 = 0;
    VECTOR<SMpcsMessage> messages;
    int64_t messageTimeFlag = 0;  // optional
    static constexpr auto layout() {
        using R = SRoomInfo;
        return PackLayout(6, PackField<FT_STRING>(&R::roomId), PackField<FT_STRING>(&R::roomName),
                          PackField<FT_INT64>(&R::memberTimeFlag), PackField<FT_VECTOR>(&R::members),
                          PackField<FT_INT64>(&R::roomValue5), PackField<FT_VECTOR>(&R::messages),
                          PackField<FT_INT64>(&R::messageTimeFlag));
    }
    bool operator==(const SRoomInfo&) const = default;
};

// The request sends memberTimeFlag and messageTimeFlag, the same names the answer's SRoomInfo
// carries; all three fields are counted as required.
struct CMpcsReqGetroominfo : CPackRecord<CMpcsReqGetroominfo> {
    std::string roomId;
    int64_t memberTimeFlag = 0;
    int64_t messageTimeFlag = 0;
    static constexpr auto layout() {
        using R = CMpcsReqGetroominfo;
        return PackLayout(3, PackField<FT_STRING>(&R::roomId), PackField<FT_INT64>(&R::memberTimeFlag),
                          PackField<FT_INT64>(&R::messageTimeFlag));
    }
    bool operator==(const CMpcsReqGetroominfo&) const = default;
};

// retcode is a single byte here (FT_UINT8), unlike the 32-bit retcode of the session answers, and
// the room after roomId is packed by SRoomInfo's own layout.
struct CMpcsRspGetroominfo : CPackRecord<CMpcsRspGetroominfo> {
    uint8_t retcode = 0;
    std::string roomId;
    SRoomInfo room;
    static constexpr auto layout() {
        using R = CMpcsRspGetroominfo;
        return PackLayout(3, PackField<FT_UINT8>(&R::retcode), PackField<FT_STRING>(&R::roomId),
                          PackField<FT_STRUCT>(&R::room));
    }
    bool operator==(const CMpcsRspGetroominfo&) const = default;
};

// Five fields, all counted as required; unlike SMpcsMessage it names a receiverId and a msgId and
// carries no sender or send time.
struct CMpcsReqSendMsg : CPackRecord<CMpcsReqSendMsg> {
    std::string roomId;
    uint8_t msgType = 0;
    std::string content;  // packed SMessageBody with one item
    std::string receiverId;
    int64_t msgId = 0;
    static constexpr auto layout() {
        using R = CMpcsReqSendMsg;
        return PackLayout(5, PackField<FT_STRING>(&R::roomId), PackField<FT_UINT8>(&R::msgType),
                          PackField<FT_STRING>(&R::content), PackField<FT_STRING>(&R::receiverId),
                          PackField<FT_INT64>(&R::msgId));
    }
    bool operator==(const CMpcsReqSendMsg&) const = default;
};

// The lightest room notify: ids and the noFetch byte only, with no room body, unlike the
// create-room notify below.
struct CMpcsNtfMessage : CPackRecord<CMpcsNtfMessage> {
    std::string roomId;
    std::string ntfString2;
    uint8_t noFetch = 0;  // 0: fetch the room
    static constexpr auto layout() {
        using R = CMpcsNtfMessage;
        return PackLayout(3, PackField<FT_STRING>(&R::roomId), PackField<FT_STRING>(&R::ntfString2),
                          PackField<FT_UINT8>(&R::noFetch));
    }
    bool operator==(const CMpcsNtfMessage&) const = default;
};

// Carries the whole new room in room, so its members and messages arrive with the notify itself.
struct CMpcsNtfCreateroom : CPackRecord<CMpcsNtfCreateroom> {
    std::string roomId;
    std::string ntfString2;
    SRoomInfo room;
    static constexpr auto layout() {
        using R = CMpcsNtfCreateroom;
        return PackLayout(3, PackField<FT_STRING>(&R::roomId), PackField<FT_STRING>(&R::ntfString2),
                          PackField<FT_STRUCT>(&R::room));
    }
    bool operator==(const CMpcsNtfCreateroom&) const = default;
};

// One member joining or leaving; memberTimeFlag comes with the change, a field also named in
// SRoomInfo and in the room-info request.
struct CMpcsNtfUsersts : CPackRecord<CMpcsNtfUsersts> {
    std::string roomId;
    std::string userId;
    std::string nickname;
    std::string inviterId;
    uint8_t leaveFlag = 0;  // nonzero: left; 0: joined
    int64_t memberTimeFlag = 0;
    std::string stsString7;
    static constexpr auto layout() {
        using R = CMpcsNtfUsersts;
        return PackLayout(7, PackField<FT_STRING>(&R::roomId), PackField<FT_STRING>(&R::userId),
                          PackField<FT_STRING>(&R::nickname), PackField<FT_STRING>(&R::inviterId),
                          PackField<FT_UINT8>(&R::leaveFlag), PackField<FT_INT64>(&R::memberTimeFlag),
                          PackField<FT_STRING>(&R::stsString7));
    }
    bool operator==(const CMpcsNtfUsersts&) const = default;
};
