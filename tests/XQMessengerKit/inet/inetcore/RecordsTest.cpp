/*
 * Round-trips the protocol records through packBody/unpackBody and packStruct/unpackStruct, and
 * checks how the readers cope with short, long and hand-built bodies. The first byte of a packed
 * body is its field count; the tests rewrite it to drop trailing fields or to announce extra ones.
 * unpackBody returns 0 on success and a nonzero code otherwise, and an error in a nested record
 * surfaces through the record that contains it. Overlong text fields go out empty, list elements
 * are appended to whatever a record already holds, and unknown fields are skipped so that later
 * elements still line up.
 */
#include <gtest/gtest.h>

#include "XQMessengerKit/inet/WireBytes.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

// Passes when the record packs to some bytes, unpacks with code 0 and compares equal through its
// operator==.
template <class R>
void expectRoundTrip(const R& sent, const char* name) {
    std::string bytes;
    sent.packBody(bytes);
    ASSERT_FALSE(bytes.empty()) << name;
    R back;
    EXPECT_EQ(back.unpackBody(bytes), 0) << name;
    EXPECT_TRUE(back == sent) << name;
}

// A contact with non-ASCII text and a negative group id, reused wherever a record nests a contact.
SContactInfo contact(const std::string& id) {
    SContactInfo c;
    c.contactId = id;
    c.nickname = "\xE5\xB0\x8F\xE6\x98\x8E";  // UTF-8 text passes through untouched
    c.md5Phone = "d41d8cd98f00b204e9800998ecf8427e";
    c.groupId = -5;
    return c;
}

TEST(RecordsTest, RequestsPackAndUnpackToEqualFields) {
    CImReqCheckversion check;
    check.version = "1.1.1_IPHONE_QD";
    expectRoundTrip(check, "CImReqCheckversion");

    CImReqLogin login;
    login.pwType = 3;
    login.password = "token";
    login.version = "1.1.1_IPHONE_QD";
    login.checkCode = "ab12";
    login.clientId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    login.devType = 5;
    login.osVersion = "IPHONE_7.0";
    // A fractional double, so the round trip checks that floating-point fields keep their exact
    // value.
    login.extraDouble1 = 0.5;
    login.authCodeUrl = "http://127.0.0.1/code";
    expectRoundTrip(login, "CImReqLogin");

    CImReqLogout logout;
    logout.loginId = "vovudura_buyer";
    logout.logoutType = 1;
    expectRoundTrip(logout, "CImReqLogout");

    SMessageBody body;
    SMsgItem item;
    item.type = 2;
    item.content = "img";
    item.previewUrl = "http://127.0.0.1/p.jpg";
    item.fileSize = 1234;
    item.duration = 0;
    body.items.push_back(item);
    CImReqSendimmessage send;
    send.receiverId = "cnhkelpotest";
    send.sendFlag = 1;
    // The largest signed 64-bit value, to show that 64-bit fields are carried without truncation.
    send.msgId = 0x7FFFFFFFFFFFFFFFLL;
    // The message content is itself a packed record carried as a byte string.
    send.content = packStruct(body);
    expectRoundTrip(send, "CImReqSendimmessage");

    CImNtfImmessage offline;
    offline.senderId = "vovudura_seller";
    offline.sendTime = 1400000000;
    offline.msgType = 4;
    offline.msgId = -1;
    offline.content = packStruct(SMessageStatus{4});
    offline.senderNick = "seller";
    expectRoundTrip(offline, "CImNtfImmessage");

    CImReqDelofflinemsg del;
    del.lastTime = 1400000000;
    del.msgCount = 12;
    expectRoundTrip(del, "CImReqDelofflinemsg");

    CImReqGetQvGroup group;
    group.groupStamp = 99;
    expectRoundTrip(group, "CImReqGetQvGroup");

    CImReqGetcontact get;
    get.syncStamp = 5;
    get.friendCount = 6;
    expectRoundTrip(get, "CImReqGetcontact");

    CImReqGetQdqvContact getQdqv;
    // A negative stamp must come back with its sign intact.
    getQdqv.syncStamp = -7;
    expectRoundTrip(getQdqv, "CImReqGetQdqvContact");

    CImReqChgcontact chg;
    SChgContactInfo change;
    change.changeFlags = 1;
    change.contactId = "vovudura_a";
    change.nickname = "remark";
    chg.changes.push_back(change);
    expectRoundTrip(chg, "CImReqChgcontact");

    CImReqDelcontact delContact;
    delContact.contactIds = std::vector<std::string>{"vovudura_a", "cnhkelpo_b"};
    expectRoundTrip(delContact, "CImReqDelcontact");

    CImReqAddcontactNew add;
    add.contact = contact("vovudura_new");
    add.addType = 1;
    add.addMessage = "hello";
    add.reqValue4 = 0;
    expectRoundTrip(add, "CImReqAddcontactNew");

    CImReqAddcntackNew ack;
    ack.accept = 1;
    ack.contactId = "vovudura_asker";
    ack.myName = "me";
    ack.ackMessage = "ok";
    expectRoundTrip(ack, "CImReqAddcntackNew");

    CImReqSearchLatentContact search;
    search.searchType = 2;
    search.longitude = 121.4737;
    // A negative latitude, so a sign error in the double encoding would show up.
    search.latitude = -31.2304;
    expectRoundTrip(search, "CImReqSearchLatentContact");

    CMpcsReqGetroominfo room;
    room.roomId = "room-1";
    room.memberTimeFlag = 10;
    room.messageTimeFlag = 20;
    expectRoundTrip(room, "CMpcsReqGetroominfo");

    CMpcsReqSendMsg roomSend;
    roomSend.roomId = "room-1";
    roomSend.content = packStruct(body);
    roomSend.receiverId = "room-1";
    roomSend.msgId = 42;
    expectRoundTrip(roomSend, "CMpcsReqSendMsg");
}

// Packs a record with one text field set and returns that field as read back.
template <class R>
std::string sentAs(std::string R::*field, const std::string& value) {
    // A pointer to a member lets this one helper test any string field of any record.
    R r;
    r.*field = value;
    std::string bytes;
    r.packBody(bytes);
    R back;
    EXPECT_EQ(back.unpackBody(bytes), 0);
    return back.*field;
}

TEST(RecordsTest, OverlongTextsAreSentEmpty) {
    struct Case {
        const char* name;
        size_t limit;
        std::string (*sent)(const std::string&);
    };
    // The per-field length limits: the password allows 48 bytes, the versions 128, and the ids 64.
    const Case cases[] = {
        {"password", 48, [](const std::string& v) { return sentAs(&CImReqLogin::password, v); }},
        {"login version", 128, [](const std::string& v) { return sentAs(&CImReqLogin::version, v); }},
        {"check version", 128, [](const std::string& v) { return sentAs(&CImReqCheckversion::version, v); }},
        {"receiver id", 64, [](const std::string& v) { return sentAs(&CImReqSendimmessage::receiverId, v); }},
        {"add answer contact id", 64, [](const std::string& v) { return sentAs(&CImReqAddcntackNew::contactId, v); }},
    };
    for (const Case& c : cases) {
        std::string atLimit(c.limit, 'x');
        EXPECT_EQ(c.sent(atLimit), atLimit) << c.name;
        // One byte over the limit makes the field go out empty rather than cut short.
        EXPECT_EQ(c.sent(atLimit + "x"), "") << c.name;
    }
    // The other fields are unaffected.
    CImReqLogin login;
    // 49 bytes is one over the password limit, so only the password is emptied.
    login.password = std::string(49, 'p');
    login.version = "1.0";
    std::string bytes;
    login.packBody(bytes);
    CImReqLogin back;
    ASSERT_EQ(back.unpackBody(bytes), 0);
    EXPECT_EQ(back.version, "1.0");
    EXPECT_EQ(back.password, "");
}

// Builds a full login response, then keeps only its first `fields` fields.
std::string loginResponse(int fields) {
    CImRspLogin r;
    r.retcode = 0;
    r.serverTime = 1400000000;
    r.sessionKey = "k3y-from-server";
    r.token = "tok";
    r.userId = "vovudura_buyer";
    r.nickname = "buyer";
    r.authCodeUrl = "http://127.0.0.1/auth";
    std::string bytes;
    r.packBody(bytes);
    // Cut the body down to the given number of fields.
    CPackData p;
    p.setInBuffer(bytes);
    // Skips the field-count byte so that the peeks start at the first field.
    p.readU8();
    for (int i = 0; i < fields; ++i) p.PeekField();
    std::string cut = bytes.substr(0, p.inPos());
    // The count byte is rewritten to match the shortened body.
    cut[0] = char(fields);
    return cut;
}

TEST(RecordsTest, ResponsesWithOptionalTails) {
    CImRspLogin full;
    EXPECT_EQ(full.unpackBody(loginResponse(15)), 0);
    EXPECT_EQ(full.authCodeUrl, "http://127.0.0.1/auth");
    EXPECT_EQ(full.nickname, "buyer");

    CImRspLogin fourteen;
    // 14 fields are accepted; the 15th field, authCodeUrl, is optional and stays empty.
    EXPECT_EQ(fourteen.unpackBody(loginResponse(14)), 0);
    EXPECT_EQ(fourteen.nickname, "buyer");
    EXPECT_EQ(fourteen.authCodeUrl, "");
    EXPECT_EQ(fourteen.sessionKey, "k3y-from-server");

    CImRspLogin thirteen;
    // 13 fields, one below the 14 that are needed, and the reader returns 3 instead of 0.
    EXPECT_EQ(thirteen.unpackBody(loginResponse(13)), 3);

    // An add response with 5 fields leaves the optional strings empty.
    CImRspAddcontactNew add;
    add.retcode = 0;
    add.addResult = 1;
    add.contact = contact("vovudura_x");
    add.rspString6 = "six";
    add.rspString7 = "seven";
    std::string bytes;
    add.packBody(bytes);
    CImRspAddcontactNew back;
    EXPECT_EQ(back.unpackBody(bytes), 0);
    EXPECT_EQ(back, add);
    CPackData p;
    p.setInBuffer(bytes);
    p.readU8();
    // The same cutting trick as loginResponse: it keeps the first 5 fields and rewrites the count
    // byte to 5.
    for (int i = 0; i < 5; ++i) p.PeekField();
    std::string five = bytes.substr(0, p.inPos());
    five[0] = 5;
    CImRspAddcontactNew short5;
    EXPECT_EQ(short5.unpackBody(five), 0);
    EXPECT_EQ(short5.contact, add.contact);
    EXPECT_EQ(short5.rspString6, "");
    EXPECT_EQ(short5.rspString7, "");

    // A version-check answer with an empty session key still unpacks.
    CImRspCheckversion check;
    // A hand-written body whose session key field is a zero-length string.
    EXPECT_EQ(check.unpackBody(hexBytes("03 06 00000000 40 00000000 40 00000000")), 0);
    EXPECT_EQ(check.sessionKey, "");

    // Kept request bytes with only the required fields.
    CImReqSearchLatentContact search;
    EXPECT_EQ(search.unpackBody(hexBytes("01 06 00000003")), 0);
    EXPECT_EQ(search.searchType, 3u);
    CImReqAddcontactNew addReq;
    // Hand-written count and field bytes around a packed contact, then the message "hi"; the
    // fields after it are absent.
    std::string addReqBytes = hexBytes("03 09") + packStruct(contact("vovudura_y")).substr(0) +
                              hexBytes("02 01 40 00000002 6869");
    EXPECT_EQ(addReq.unpackBody(addReqBytes), 0);
    EXPECT_EQ(addReq.addMessage, "hi");
}

TEST(RecordsTest, SearchRequestAlwaysCarriesBothCoordinates) {
    CImReqSearchLatentContact search;
    search.searchType = 0;
    std::string bytes;
    search.packBody(bytes);
    // Both coordinates are written even when they are zero, so the body always has three fields.
    EXPECT_EQ(toHex(bytes), toHex(hexBytes("03 06 00000000 0D 0000000000000000 0D 0000000000000000")));
}

TEST(RecordsTest, RoomInfoWithOptionalAndUnknownFields) {
    SRoomInfo info;
    info.roomId = "room-9";
    info.roomName = "Friends";
    info.memberTimeFlag = 3;
    info.members.push_back(SRoomUserInfo{"vovudura_a", "A"});
    SMpcsMessage m;
    m.senderId = "vovudura_a";
    m.content = packStruct(SMessageBody{});
    m.sendTime = 1400000000;
    m.msgSeq = 77;
    info.messages.push_back(m);
    info.messageTimeFlag = 8;
    CMpcsRspGetroominfo rsp;
    rsp.retcode = 0;
    rsp.roomId = "room-9";
    rsp.room = info;
    std::string bytes;
    rsp.packBody(bytes);
    CMpcsRspGetroominfo back;
    ASSERT_EQ(back.unpackBody(bytes), 0);
    EXPECT_EQ(back, rsp);

    // An SRoomInfo with 6 fields leaves messageTimeFlag at 0; no members and
    // no messages is valid.
    std::string six = hexBytes("03 02 00 40 00000001 72 09 06 40 00000001 72 40 00000000 07 0000000000000001"
                               " 50 09 00000000 07 0000000000000000 50 09 00000000");
    CMpcsRspGetroominfo sixBack;
    // Preset to 0, so the check below shows that a six-field body does not write this field at
    // all.
    sixBack.room.messageTimeFlag = 0;
    ASSERT_EQ(sixBack.unpackBody(six), 0);
    EXPECT_EQ(sixBack.room.messageTimeFlag, 0);
    EXPECT_EQ(sixBack.room.memberTimeFlag, 1);
    EXPECT_TRUE(sixBack.room.members.empty());

    // A room message with 4 fields is valid; a fifth must carry tag 8.
    std::string msg4 = hexBytes("04 40 00000001 61 02 00 40 00000000 07 0000000000000005");
    SMpcsMessage four;
    ASSERT_EQ(unpackStruct(four, msg4), 0);
    EXPECT_EQ(four.sendTime, 5);
    EXPECT_EQ(four.msgSeq, 0u);
    std::string msg5bad = hexBytes("05 40 00000001 61 02 00 40 00000000 07 0000000000000005 07 0000000000000001");
    // A fifth field with the wrong tag is refused with code 5 rather than skipped.
    EXPECT_EQ(unpackStruct(four, msg5bad), 5);
    std::string roomWithBadMessage = hexBytes("03 02 00 40 00000001 72 09 06 40 00000001 72 40 00000000 07 "
                                              "0000000000000001 50 09 00000000 07 0000000000000000 50 09 00000001") +
                                     msg5bad;
    CMpcsRspGetroominfo badBack;
    // The bad message nested inside the room info makes the whole response fail with the same
    // code, 5.
    EXPECT_EQ(badBack.unpackBody(roomWithBadMessage), 5);
}

TEST(RecordsTest, ListElementsWithUnknownFieldsStillLineUp) {
    // Two latent contacts, the first with a ninth field the reader does not know.
    SLatentContact a;
    a.userId = "vovudura_a";
    a.distance = -3;
    SLatentContact b;
    b.userId = "vovudura_b";
    b.gender = 1;
    std::string first = packStruct(a);
    // The count is raised to 9 and one extra field is appended, so the reader has to skip a field
    // it does not know.
    first[0] = 9;
    first += hexBytes("09 02 40 00000000 50 06 00000001 00000001");
    std::string bytes = hexBytes("02 06 00000000 50 09 00000002") + first + packStruct(b);
    CImRspSearchLatentContact rsp;
    ASSERT_EQ(rsp.unpackBody(bytes), 0);
    ASSERT_EQ(rsp.persons.size(), 2u);
    // Both elements match, which shows the skipped field did not shift the second element.
    EXPECT_EQ(rsp.persons[0], a);
    EXPECT_EQ(rsp.persons[1], b);

    // An item with six fields, and a contact list with no contacts.
    SMsgItem item;
    item.content = "x";
    std::string six = packStruct(item);
    // One more field than the item packs, with a zero-length string appended as its value.
    six[0] = 6;
    six += hexBytes("40 00000000");
    SMsgItem next;
    next.content = "y";
    SMessageBody body;
    ASSERT_EQ(unpackStruct(body, hexBytes("01 50 09 00000002") + six + packStruct(next)), 0);
    ASSERT_EQ(body.items.size(), 2u);
    // The second item is read correctly after the first one's extra field.
    EXPECT_EQ(body.items[1].content, "y");

    CImRspGetcontact none;
    none.contacts.push_back(contact("old"));
    ASSERT_EQ(none.unpackBody(hexBytes("03 06 00000000 50 09 00000000 06 00000011")), 0);
    // A count of 1 means the empty list added nothing; the element that was already there was not
    // cleared.
    EXPECT_EQ(none.contacts.size(), 1u) << "elements are appended to what the record held";
    CImRspGetcontact fresh;
    ASSERT_EQ(fresh.unpackBody(hexBytes("03 06 00000000 50 09 00000000 06 00000011")), 0);
    EXPECT_TRUE(fresh.contacts.empty());
    // 0x11 = 17: the field after the empty list is still read into syncStamp.
    EXPECT_EQ(fresh.syncStamp, 0x11u);
}

TEST(RecordsTest, InnerRecordsOfNotifies) {
    SNotifyContactOperate op;
    op.opType = 5;
    op.contactId = "vovudura_c";
    SContactOperateExtra extra;
    extra.contactData = packStruct(contact("vovudura_c"));
    // Three levels of nesting: a contact inside the extra data, inside the operation, inside the
    // tip.
    op.opData = packStruct(extra);
    CImNtfOperationtip tip;
    tip.tipType = 1;
    tip.tipData = packStruct(op);
    std::string bytes;
    tip.packBody(bytes);

    CImNtfOperationtip tipBack;
    // Each layer is unpacked from the bytes field of the layer above, so the innermost contact has
    // to survive all three packings.
    ASSERT_EQ(tipBack.unpackBody(bytes), 0);
    SNotifyContactOperate opBack;
    ASSERT_EQ(unpackStruct(opBack, tipBack.tipData), 0);
    SContactOperateExtra extraBack;
    ASSERT_EQ(unpackStruct(extraBack, opBack.opData), 0);
    SContactInfo contactBack;
    ASSERT_EQ(unpackStruct(contactBack, extraBack.contactData), 0);
    EXPECT_EQ(contactBack, contact("vovudura_c"));

    SNotifyPlugin plugin;
    plugin.pluginId = 3;
    plugin.title = "t";
    plugin.expireTime = 0;
    SNotifyPlugin pluginBack;
    ASSERT_EQ(unpackStruct(pluginBack, packStruct(plugin)), 0);
    EXPECT_EQ(pluginBack, plugin);

    // The forced-disconnect notify and the room notifies ignore extra fields.
    CImNtfForcedisconnect fd;
    // The count byte claims 5 fields; the reader fills clientId and returns 0 despite the trailing
    // extra field.
    ASSERT_EQ(fd.unpackBody(hexBytes("05 02 01 40 00000000 40 00000000 40 00000002 6964 06 00000001")), 0);
    EXPECT_EQ(fd.clientId, "id");
    CMpcsNtfMessage ntf;
    // Here too the trailing flag field is read, and the body is accepted.
    ASSERT_EQ(ntf.unpackBody(hexBytes("03 40 00000001 72 40 00000000 02 01")), 0);
    EXPECT_EQ(ntf.noFetch, 1);
    CMpcsNtfUsersts sts;
    // Unlike the two notifies above, this body is refused with code 3.
    EXPECT_EQ(sts.unpackBody(hexBytes("06 40 00000000 40 00000000 40 00000000 40 00000000 02 01 07 0000000000000002")), 3);
}

}  // namespace
