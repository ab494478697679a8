// Instantiates the codec of every record once, so that a mistake in a layout
// shows up when this library is built rather than in its first user.
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

// Explicitly instantiating CPackRecord<R> compiles every member of the record codec for R against
// R's layout(). Each R listed below must therefore derive from CPackRecord<R> and supply a layout.
#define QD_INSTANTIATE_RECORD(R) template struct CPackRecord<R>;
// Plain structs are not CPackRecord records, such as bodies packed into a string field or held in
// a VECTOR. Their packStruct and unpackStruct are instantiated instead, with signatures that must
// match the declared templates exactly.
#define QD_INSTANTIATE_STRUCT(S)                             \
    template std::string packStruct<S>(const S&);            \
    template int unpackStruct<S>(S&, const std::string&);

// Each request, response and notify record appears once here. A record added to the headers
// belongs in this list so its layout is checked when the library builds.
QD_INSTANTIATE_RECORD(CImReqCheckversion)
QD_INSTANTIATE_RECORD(CImRspCheckversion)
QD_INSTANTIATE_RECORD(CImReqLogin)
QD_INSTANTIATE_RECORD(CImRspLogin)
QD_INSTANTIATE_RECORD(CImReqLogout)
QD_INSTANTIATE_RECORD(CImNtfForcedisconnect)
QD_INSTANTIATE_RECORD(CImReqSendimmessage)
QD_INSTANTIATE_RECORD(CImNtfImmessage)
QD_INSTANTIATE_RECORD(CImNtfOperationtip)
QD_INSTANTIATE_RECORD(CImReqDelofflinemsg)
QD_INSTANTIATE_RECORD(CImReqGetQvGroup)
QD_INSTANTIATE_RECORD(CImRspGetQvGroup)
QD_INSTANTIATE_RECORD(CImReqGetcontact)
QD_INSTANTIATE_RECORD(CImRspGetcontact)
QD_INSTANTIATE_RECORD(CImReqGetQdqvContact)
QD_INSTANTIATE_RECORD(CImRspGetQdqvContact)
QD_INSTANTIATE_RECORD(CImReqChgcontact)
QD_INSTANTIATE_RECORD(CImRspChgcontact)
QD_INSTANTIATE_RECORD(CImReqDelcontact)
QD_INSTANTIATE_RECORD(CImRspDelcontact)
QD_INSTANTIATE_RECORD(CImReqAddcontactNew)
QD_INSTANTIATE_RECORD(CImRspAddcontactNew)
QD_INSTANTIATE_RECORD(CImReqAddcntackNew)
QD_INSTANTIATE_RECORD(CImRspAddcntackNew)
QD_INSTANTIATE_RECORD(CImReqSearchLatentContact)
QD_INSTANTIATE_RECORD(CImRspSearchLatentContact)
QD_INSTANTIATE_RECORD(CMpcsReqGetroominfo)
QD_INSTANTIATE_RECORD(CMpcsRspGetroominfo)
QD_INSTANTIATE_RECORD(CMpcsReqSendMsg)
QD_INSTANTIATE_RECORD(CMpcsNtfMessage)
QD_INSTANTIATE_RECORD(CMpcsNtfCreateroom)
QD_INSTANTIATE_RECORD(CMpcsNtfUsersts)

QD_INSTANTIATE_STRUCT(SMsgItem)
QD_INSTANTIATE_STRUCT(SMessageBody)
QD_INSTANTIATE_STRUCT(SMessageStatus)
QD_INSTANTIATE_STRUCT(SOfflineMsgTip)
QD_INSTANTIATE_STRUCT(SNotifyContactOperate)
QD_INSTANTIATE_STRUCT(SContactOperateExtra)
QD_INSTANTIATE_STRUCT(SNotifyPlugin)
QD_INSTANTIATE_STRUCT(SUserGroup)
QD_INSTANTIATE_STRUCT(SContactInfo)
QD_INSTANTIATE_STRUCT(SChgContactInfo)
QD_INSTANTIATE_STRUCT(SLatentContact)
QD_INSTANTIATE_STRUCT(SRoomUserInfo)
QD_INSTANTIATE_STRUCT(SMpcsMessage)
QD_INSTANTIATE_STRUCT(SRoomInfo)
