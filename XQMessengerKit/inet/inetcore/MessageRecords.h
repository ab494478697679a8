// Bodies that carry chat messages and the server's tips. Several of them
// travel packed inside a string field of another record (packStruct /
// unpackStruct): the message body, the status confirmation and the payloads
// of an operation tip.
#pragma once

#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/CPackRecord.h"

// Longest receiver id a message is sent with; a longer one goes out empty.
inline constexpr size_t kMaxReceiverIdLength = 64;

// One part of a chat message. Its fields go into the layout in declaration order, and the leading
// 5 equals the count of PackField entries, as the leading number does in every layout in this
// file.
struct SMsgItem {
    uint8_t type = 0;
    std::string content;
    std::string previewUrl;
    uint32_t fileSize = 0;
    uint32_t duration = 0;
    static constexpr auto layout() {
        using R = SMsgItem;
        return PackLayout(5, PackField<FT_UINT8>(&R::type), PackField<FT_STRING>(&R::content),
                          PackField<FT_STRING>(&R::previewUrl), PackField<FT_UINT32>(&R::fileSize),
                          PackField<FT_UINT32>(&R::duration));
    }
    // Defaulted, so equality compares every field, and a field added to the struct is compared
    // with no further change.
    bool operator==(const SMsgItem&) const = default;
};

// The chat body that CImReqSendimmessage and CImNtfImmessage carry packed in their content string
// when msgType is 0. Each of its items is an SMsgItem with its own layout.
struct SMessageBody {
    VECTOR<SMsgItem> items;
    static constexpr auto layout() { return PackLayout(1, PackField<FT_VECTOR>(&SMessageBody::items)); }
    bool operator==(const SMessageBody&) const = default;
};

// The two kinds are set up differently. A chat message sets sendFlag 1 and msgType 0 and packs an
// SMessageBody into content. A status confirmation sets sendFlag 0 and msgType 2 and packs an
// SMessageStatus.
struct CImReqSendimmessage : CPackRecord<CImReqSendimmessage> {
    std::string receiverId;
    uint8_t sendFlag = 0;  // 1 chat message, 0 status confirmation
    uint8_t msgType = 0;   // 0 chat message, 2 status confirmation
    int64_t msgId = 0;
    std::string sendString5;
    std::string content;  // packed SMessageBody or SMessageStatus
    static constexpr auto layout() {
        using R = CImReqSendimmessage;
        // receiverId is the only field in this file packed with an explicit length bound.
        return PackLayout(6, PackField<FT_STRING, kMaxReceiverIdLength>(&R::receiverId),
                          PackField<FT_UINT8>(&R::sendFlag), PackField<FT_UINT8>(&R::msgType),
                          PackField<FT_INT64>(&R::msgId), PackField<FT_STRING>(&R::sendString5),
                          PackField<FT_STRING>(&R::content));
    }
    bool operator==(const CImReqSendimmessage&) const = default;
};

// Unlike the request, it has no sendFlag and adds the send time and the sender's nick. msgType
// picks how content unpacks: 0 as SMessageBody, 2 as SMessageStatus, 4 as SNotifyPlugin.
struct CImNtfImmessage : CPackRecord<CImNtfImmessage> {
    std::string senderId;
    uint32_t sendTime = 0;
    uint8_t msgType = 0;  // 0 chat message, 2 status confirmation, 4 plugin message
    int64_t msgId = 0;
    std::string content;  // packed SMessageBody, SMessageStatus or SNotifyPlugin
    std::string senderNick;
    static constexpr auto layout() {
        using R = CImNtfImmessage;
        return PackLayout(6, PackField<FT_STRING>(&R::senderId), PackField<FT_UINT32>(&R::sendTime),
                          PackField<FT_UINT8>(&R::msgType), PackField<FT_INT64>(&R::msgId),
                          PackField<FT_STRING>(&R::content), PackField<FT_STRING>(&R::senderNick));
    }
    bool operator==(const CImNtfImmessage&) const = default;
};

struct SMessageStatus {
    uint32_t status = 0;  // 1 refused, 2 delivered, 4 read
    static constexpr auto layout() { return PackLayout(1, PackField<FT_UINT32>(&SMessageStatus::status)); }
    bool operator==(const SMessageStatus&) const = default;
};

// A contact-operation tip nests three levels deep. tipType 1 unpacks tipData as
// SNotifyContactOperate; its opType 5 unpacks opData as SContactOperateExtra; and its contactData
// unpacks as SContactInfo.
struct CImNtfOperationtip : CPackRecord<CImNtfOperationtip> {
    std::string tipString1;
    uint32_t tipValue2 = 0;
    uint8_t tipType = 0;  // 0 offline messages, 1 contact operation, 2 plugin message
    std::string tipData;  // packed SOfflineMsgTip, SNotifyContactOperate or SNotifyPlugin
    static constexpr auto layout() {
        using R = CImNtfOperationtip;
        return PackLayout(4, PackField<FT_STRING>(&R::tipString1), PackField<FT_UINT32>(&R::tipValue2),
                          PackField<FT_UINT8>(&R::tipType), PackField<FT_STRING>(&R::tipData));
    }
    bool operator==(const CImNtfOperationtip&) const = default;
};

// The payload of an operation tip with tipType 0, packed into tipData.
struct SOfflineMsgTip {
    uint32_t msgCount = 0;
    uint32_t msgSize = 0;
    static constexpr auto layout() {
        using R = SOfflineMsgTip;
        return PackLayout(2, PackField<FT_UINT32>(&R::msgCount), PackField<FT_UINT32>(&R::msgSize));
    }
    bool operator==(const SOfflineMsgTip&) const = default;
};

// The payload of an operation tip with tipType 1. A packed form of opData is given here only for
// kind 5.
struct SNotifyContactOperate {
    uint8_t opType = 0;  // 1 to 7
    std::string contactId;
    std::string contactName;
    std::string opData;  // for kind 5 a packed SContactOperateExtra
    static constexpr auto layout() {
        using R = SNotifyContactOperate;
        return PackLayout(4, PackField<FT_UINT8>(&R::opType), PackField<FT_STRING>(&R::contactId),
                          PackField<FT_STRING>(&R::contactName), PackField<FT_STRING>(&R::opData));
    }
    bool operator==(const SNotifyContactOperate&) const = default;
};

// The middle level of a kind 5 contact operation, between opData and the SContactInfo in
// contactData.
struct SContactOperateExtra {
    uint32_t extraValue = 0;
    std::string contactData;  // packed SContactInfo
    static constexpr auto layout() {
        using R = SContactOperateExtra;
        return PackLayout(2, PackField<FT_UINT32>(&R::extraValue), PackField<FT_STRING>(&R::contactData));
    }
    bool operator==(const SContactOperateExtra&) const = default;
};

// Reached two ways: as the content of a CImNtfImmessage with msgType 4, and as the tipData of a
// CImNtfOperationtip with tipType 2. Both routes carry the same packed form.
struct SNotifyPlugin {
    uint32_t pluginId = 0;
    std::string itemId;
    std::string pluginString3;
    uint32_t notifyTime = 0;
    uint32_t expireTime = 0;  // 0: none
    uint32_t notifyType = 0;
    std::string title;
    std::string logoUrl;
    std::string content;
    std::string detailUrl;
    // Ten fields in declaration order, mixing 32-bit numbers and strings; the leading 10 is their
    // count.
    static constexpr auto layout() {
        using R = SNotifyPlugin;
        return PackLayout(10, PackField<FT_UINT32>(&R::pluginId), PackField<FT_STRING>(&R::itemId),
                          PackField<FT_STRING>(&R::pluginString3), PackField<FT_UINT32>(&R::notifyTime),
                          PackField<FT_UINT32>(&R::expireTime), PackField<FT_UINT32>(&R::notifyType),
                          PackField<FT_STRING>(&R::title), PackField<FT_STRING>(&R::logoUrl),
                          PackField<FT_STRING>(&R::content), PackField<FT_STRING>(&R::detailUrl));
    }
    bool operator==(const SNotifyPlugin&) const = default;
};

// Two unsigned 32-bit fields in this order: lastTime, then msgCount.
struct CImReqDelofflinemsg : CPackRecord<CImReqDelofflinemsg> {
    uint32_t lastTime = 0;  // seconds since 1970
    uint32_t msgCount = 0;
    static constexpr auto layout() {
        using R = CImReqDelofflinemsg;
        return PackLayout(2, PackField<FT_UINT32>(&R::lastTime), PackField<FT_UINT32>(&R::msgCount));
    }
    bool operator==(const CImReqDelofflinemsg&) const = default;
};

// The request's only field is a groupStamp, and CImRspGetQvGroup returns one too, after retcode
// and the groups.
struct CImReqGetQvGroup : CPackRecord<CImReqGetQvGroup> {
    uint32_t groupStamp = 0;
    static constexpr auto layout() { return PackLayout(1, PackField<FT_UINT32>(&CImReqGetQvGroup::groupStamp)); }
    bool operator==(const CImReqGetQvGroup&) const = default;
};

// One element of CImRspGetQvGroup::groups. It has a layout of its own so it can be packed inside
// the VECTOR.
struct SUserGroup {
    int64_t groupId = 0;
    int64_t parentId = 0;
    std::string name;
    static constexpr auto layout() {
        using R = SUserGroup;
        return PackLayout(3, PackField<FT_INT64>(&R::groupId), PackField<FT_INT64>(&R::parentId),
                          PackField<FT_STRING>(&R::name));
    }
    bool operator==(const SUserGroup&) const = default;
};

struct CImRspGetQvGroup : CPackRecord<CImRspGetQvGroup> {
    uint32_t retcode = 0;
    VECTOR<SUserGroup> groups;
    uint32_t groupStamp = 0;
    static constexpr auto layout() {
        using R = CImRspGetQvGroup;
        // The order is retcode, then the group list, then the stamp. Reordering these entries
        // changes how the response is packed and unpacked.
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::groups),
                          PackField<FT_UINT32>(&R::groupStamp));
    }
    bool operator==(const CImRspGetQvGroup&) const = default;
};
