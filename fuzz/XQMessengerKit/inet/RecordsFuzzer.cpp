// Decodes arbitrary bytes as every record and structure of the protocol and
// as self-described fields. Whatever decodes is packed again and must survive
// a second round unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

// Only input that unpacks without error is checked. The first packing must unpack again and pack
// to identical bytes. The input itself is never compared, so only stable re-encoding is required,
// not a byte-exact echo.
template <class R>
void record(const std::string& in) {
    R r;
    if (r.unpackBody(in) != 0) return;
    std::string once;
    r.packBody(once);
    R again;
    if (again.unpackBody(once) != 0) __builtin_trap();
    std::string twice;
    again.packBody(twice);
    if (once != twice) __builtin_trap();
}

// The same two-round check for structures. These go through the free unpackStruct and packStruct
// functions, and packing returns the bytes instead of filling a string.
template <class S>
void structure(const std::string& in) {
    S s;
    if (unpackStruct(s, in) != 0) return;
    std::string once = packStruct(s);
    S again;
    if (unpackStruct(again, once) != 0) __builtin_trap();
    if (packStruct(again) != once) __builtin_trap();
}

}  // namespace

// Every decoder receives the same whole input and either rejects it or passes its own round-trip
// check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    record<CImRspCheckversion>(in);
    record<CImReqLogin>(in);
    record<CImRspLogin>(in);
    record<CImNtfForcedisconnect>(in);
    record<CImReqSendimmessage>(in);
    record<CImNtfImmessage>(in);
    record<CImNtfOperationtip>(in);
    record<CImRspGetQvGroup>(in);
    record<CImRspGetcontact>(in);
    record<CImRspGetQdqvContact>(in);
    record<CImRspChgcontact>(in);
    record<CImRspDelcontact>(in);
    record<CImReqAddcontactNew>(in);
    record<CImRspAddcontactNew>(in);
    record<CImRspAddcntackNew>(in);
    record<CImReqSearchLatentContact>(in);
    record<CImRspSearchLatentContact>(in);
    record<CMpcsRspGetroominfo>(in);
    record<CMpcsReqSendMsg>(in);
    record<CMpcsNtfMessage>(in);
    record<CMpcsNtfCreateroom>(in);
    record<CMpcsNtfUsersts>(in);
    structure<SMessageBody>(in);
    structure<SMessageStatus>(in);
    structure<SOfflineMsgTip>(in);
    structure<SNotifyContactOperate>(in);
    structure<SContactOperateExtra>(in);
    structure<SNotifyPlugin>(in);
    structure<SContactInfo>(in);
    structure<SRoomInfo>(in);

    // Self-described fields and the string map.
    CPackData p;
    // Walks self-described fields while input remains. A PACKRETCODE thrown on malformed data is
    // caught and ends the walk.
    p.setInBuffer(in);
    try {
        while (p.inRemaining() > 0) p.PeekField();
    } catch (const PACKRETCODE&) {
    }
    // A second buffer, so the map read starts at the beginning of the input however far the field
    // walk got.
    CPackData m;
    m.setInBuffer(in);
    try {
        std::map<std::string, std::string> map;
        m.readStringMap(map);
    } catch (const PACKRETCODE&) {
    }
    return 0;
}
