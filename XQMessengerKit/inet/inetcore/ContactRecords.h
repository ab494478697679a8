// Bodies of the contact operations: contact lists of both sites, renaming,
// deleting, adding, answering an add request and searching for people.
#pragma once

#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/CPackRecord.h"

// Longest contact id the answer to an add request sends; a longer one goes out empty.
inline constexpr size_t kMaxContactIdLength = 64;

// A nested structure (tag 9): a count byte, then five tagged fields, all required. A count below 5
// fails with PACK_LENGTH_ERROR, and fields past the fifth are skipped. With every string empty it
// packs to 30 bytes: 1 count byte, four strings of 1 tag + 4 length bytes, and 1 + 8 for groupId.
struct SContactInfo {
    std::string contactId;
    std::string nickname;
    std::string md5Phone;
    std::string infoString4;
    int64_t groupId = 0;
    static constexpr auto layout() {
        using R = SContactInfo;
        return PackLayout(5, PackField<FT_STRING>(&R::contactId), PackField<FT_STRING>(&R::nickname),
                          PackField<FT_STRING>(&R::md5Phone), PackField<FT_STRING>(&R::infoString4),
                          PackField<FT_INT64>(&R::groupId));
    }
    bool operator==(const SContactInfo&) const = default;
};

// Five required fields. As a list element it is written with its count byte and tagged fields but
// no tag 9 of its own, since the list's descriptor carries the element tag once.
struct SChgContactInfo {
    int64_t changeFlags = 0;  // renaming sends 1
    std::string contactId;
    std::string nickname;
    std::string chgString4;
    int64_t chgValue5 = 0;
    static constexpr auto layout() {
        using R = SChgContactInfo;
        return PackLayout(5, PackField<FT_INT64>(&R::changeFlags), PackField<FT_STRING>(&R::contactId),
                          PackField<FT_STRING>(&R::nickname), PackField<FT_STRING>(&R::chgString4),
                          PackField<FT_INT64>(&R::chgValue5));
    }
    bool operator==(const SChgContactInfo&) const = default;
};

// All eight fields are required, so one person whose count byte is below 8 fails the whole search
// response; extra fields are skipped, keeping the next person aligned.
struct SLatentContact {
    std::string userId;
    std::string nickname;
    std::string phoneMd5;
    std::string reason;
    int32_t distance = 0;
    int32_t gender = 0;
    std::string avatar;
    std::string signature;
    static constexpr auto layout() {
        using R = SLatentContact;
        return PackLayout(8, PackField<FT_STRING>(&R::userId), PackField<FT_STRING>(&R::nickname),
                          PackField<FT_STRING>(&R::phoneMd5), PackField<FT_STRING>(&R::reason),
                          PackField<FT_INT32>(&R::distance), PackField<FT_INT32>(&R::gender),
                          PackField<FT_STRING>(&R::avatar), PackField<FT_STRING>(&R::signature));
    }
    bool operator==(const SLatentContact&) const = default;
};

// A top-level body: unpackBody reads both fields and leaves anything after them unread. Packed, it
// is always 11 bytes: a count byte of 2 and two fields of 1 tag + 4 bytes.
struct CImReqGetcontact : CPackRecord<CImReqGetcontact> {
    uint32_t syncStamp = 0;
    uint32_t friendCount = 0;
    static constexpr auto layout() {
        using R = CImReqGetcontact;
        return PackLayout(2, PackField<FT_UINT32>(&R::syncStamp), PackField<FT_UINT32>(&R::friendCount));
    }
    bool operator==(const CImReqGetcontact&) const = default;
};

// contacts goes out as tag 0x50, element tag 9, a 4-byte count and each contact's own body; one
// all-empty contact gives 1 + 5 + (2 + 4 + 30) + 5 = 47 bytes. A declared count above
// kMaxListCount fails with PACK_LENGTH_ERROR before anything is reserved.
struct CImRspGetcontact : CPackRecord<CImRspGetcontact> {
    uint32_t retcode = 0;
    VECTOR<SContactInfo> contacts;
    uint32_t syncStamp = 0;
    static constexpr auto layout() {
        using R = CImRspGetcontact;
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::contacts),
                          PackField<FT_UINT32>(&R::syncStamp));
    }
    bool operator==(const CImRspGetcontact&) const = default;
};

// syncStamp uses tag 5 rather than the tag 6 of CImReqGetcontact, so reading one body as the other
// fails with PACK_TYPEMATCH_ERROR at the first field.
struct CImReqGetQdqvContact : CPackRecord<CImReqGetQdqvContact> {
    int32_t syncStamp = 0;
    uint32_t reqValue2 = 0;
    static constexpr auto layout() {
        using R = CImReqGetQdqvContact;
        return PackLayout(2, PackField<FT_INT32>(&R::syncStamp), PackField<FT_UINT32>(&R::reqValue2));
    }
    bool operator==(const CImReqGetQdqvContact&) const = default;
};

struct CImRspGetQdqvContact : CPackRecord<CImRspGetQdqvContact> {
    uint32_t retcode = 0;
    VECTOR<SContactInfo> contacts;
    uint32_t syncStamp = 0;
    static constexpr auto layout() {
        using R = CImRspGetQdqvContact;
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::contacts),
                          PackField<FT_UINT32>(&R::syncStamp));
    }
    bool operator==(const CImRspGetQdqvContact&) const = default;
};

// An empty list still packs to 7 bytes: count byte, tag 0x50, element tag 9 and a zero count.
struct CImReqChgcontact : CPackRecord<CImReqChgcontact> {
    VECTOR<SChgContactInfo> changes;
    static constexpr auto layout() {
        using R = CImReqChgcontact;
        return PackLayout(1, PackField<FT_VECTOR>(&R::changes));
    }
    bool operator==(const CImReqChgcontact&) const = default;
};

// The list's element descriptor is read but not compared, so a list that declares another element
// type is still decoded as SChgContactInfo bodies.
struct CImRspChgcontact : CPackRecord<CImRspChgcontact> {
    uint32_t retcode = 0;
    VECTOR<SChgContactInfo> changes;
    uint32_t rspValue3 = 0;
    static constexpr auto layout() {
        using R = CImRspChgcontact;
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::changes),
                          PackField<FT_UINT32>(&R::rspValue3));
    }
    bool operator==(const CImRspChgcontact&) const = default;
};

// Each id is an untagged 4-byte length plus its bytes; n ids of total length L pack to 1 + 2 + 4 +
// 4n + L bytes, so two 3-character ids give 21.
struct CImReqDelcontact : CPackRecord<CImReqDelcontact> {
    VECTOR<std::string> contactIds;
    static constexpr auto layout() {
        using R = CImReqDelcontact;
        return PackLayout(1, PackField<FT_VECTOR>(&R::contactIds));
    }
    bool operator==(const CImReqDelcontact&) const = default;
};

struct CImRspDelcontact : CPackRecord<CImRspDelcontact> {
    uint32_t retcode = 0;
    VECTOR<std::string> contactIds;
    uint32_t rspValue3 = 0;
    static constexpr auto layout() {
        using R = CImRspDelcontact;
        return PackLayout(3, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::contactIds),
                          PackField<FT_UINT32>(&R::rspValue3));
    }
    bool operator==(const CImRspDelcontact&) const = default;
};

// Only the first three fields are required: with a count byte of 3, reqValue4 keeps whatever it
// held before unpackBody, while writers always send count 4. Any fields contact has past its fifth
// are skipped, so addType lines up.
struct CImReqAddcontactNew : CPackRecord<CImReqAddcontactNew> {
    SContactInfo contact;
    uint8_t addType = 0;  // 0 plain, 1 with a message, 2 started from a chat
    std::string addMessage;
    uint32_t reqValue4 = 0;  // optional when read
    static constexpr auto layout() {
        using R = CImReqAddcontactNew;
        return PackLayout(3, PackField<FT_STRUCT>(&R::contact), PackField<FT_UINT8>(&R::addType),
                          PackField<FT_STRING>(&R::addMessage), PackField<FT_UINT32>(&R::reqValue4));
    }
    bool operator==(const CImReqAddcontactNew&) const = default;
};

// Count 5 reads through rspString5, 6 adds rspString6, and 7 or more adds rspString7; fields not
// reached keep their earlier values.
struct CImRspAddcontactNew : CPackRecord<CImRspAddcontactNew> {
    uint32_t retcode = 0;
    uint8_t addResult = 0;  // 1: the other side has to confirm
    SContactInfo contact;
    uint32_t rspValue4 = 0;
    std::string rspString5;
    std::string rspString6;  // optional
    std::string rspString7;  // optional
    static constexpr auto layout() {
        using R = CImRspAddcontactNew;
        return PackLayout(5, PackField<FT_UINT32>(&R::retcode), PackField<FT_UINT8>(&R::addResult),
                          PackField<FT_STRUCT>(&R::contact), PackField<FT_UINT32>(&R::rspValue4),
                          PackField<FT_STRING>(&R::rspString5), PackField<FT_STRING>(&R::rspString6),
                          PackField<FT_STRING>(&R::rspString7));
    }
    bool operator==(const CImRspAddcontactNew&) const = default;
};

// A contactId longer than kMaxContactIdLength is sent empty, and packedStructSize counts the sent
// value, so a 65-character id costs 5 bytes, not 70. Reading applies no limit.
struct CImReqAddcntackNew : CPackRecord<CImReqAddcntackNew> {
    uint8_t accept = 0;
    std::string contactId;
    int64_t ackValue3 = 0;
    std::string myName;
    std::string ackMessage;
    static constexpr auto layout() {
        using R = CImReqAddcntackNew;
        return PackLayout(5, PackField<FT_UINT8>(&R::accept), PackField<FT_STRING, kMaxContactIdLength>(&R::contactId),
                          PackField<FT_INT64>(&R::ackValue3), PackField<FT_STRING>(&R::myName),
                          PackField<FT_STRING>(&R::ackMessage));
    }
    bool operator==(const CImReqAddcntackNew&) const = default;
};

// All five fields are required; a count byte of 4 fails with PACK_LENGTH_ERROR before any field is
// read.
struct CImRspAddcntackNew : CPackRecord<CImRspAddcntackNew> {
    uint32_t retcode = 0;
    uint8_t rspByte2 = 0;
    int64_t rspValue3 = 0;
    uint32_t rspValue4 = 0;
    std::string rspString5;
    static constexpr auto layout() {
        using R = CImRspAddcntackNew;
        return PackLayout(5, PackField<FT_UINT32>(&R::retcode), PackField<FT_UINT8>(&R::rspByte2),
                          PackField<FT_INT64>(&R::rspValue3), PackField<FT_UINT32>(&R::rspValue4),
                          PackField<FT_STRING>(&R::rspString5));
    }
    bool operator==(const CImRspAddcntackNew&) const = default;
};

// Only searchType is required: count 1 reads it alone, count 2 adds longitude, and count 3 reads
// both coordinates. Written, it is always 24 bytes: 1 + 5 + 9 + 9.
struct CImReqSearchLatentContact : CPackRecord<CImReqSearchLatentContact> {
    uint32_t searchType = 0;  // 0 to 3
    double longitude = 0;     // optional when read
    double latitude = 0;      // optional when read
    static constexpr auto layout() {
        using R = CImReqSearchLatentContact;
        return PackLayout(1, PackField<FT_UINT32>(&R::searchType), PackField<FT_DOUBLE>(&R::longitude),
                          PackField<FT_DOUBLE>(&R::latitude));
    }
    bool operator==(const CImReqSearchLatentContact&) const = default;
};

// persons reserves at most one element per remaining byte, because a structure is at least its
// count byte.
struct CImRspSearchLatentContact : CPackRecord<CImRspSearchLatentContact> {
    uint32_t retcode = 0;
    VECTOR<SLatentContact> persons;
    static constexpr auto layout() {
        using R = CImRspSearchLatentContact;
        return PackLayout(2, PackField<FT_UINT32>(&R::retcode), PackField<FT_VECTOR>(&R::persons));
    }
    bool operator==(const CImRspSearchLatentContact&) const = default;
};
