// What the offline-message tests share: reading the delete-offline requests the
// loopback messaging server received.
#pragma once

#include <vector>

#include "RecordTestSupport.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"

namespace messenger_test {

// The delete requests that reached the server before a marker call did (a group
// request, which the server must leave unanswered), so "none was sent" is checked
// without waiting.
inline std::vector<CImReqDelofflinemsg> deleteRequestsBeforeMarker(TestIMServer& server, Messenger& messenger) {
    const size_t markers = server.packetsOf(IM_REQ_GETQVGROUP).size();
    messenger.asyncGetHolloGroupInfo(1);
    EXPECT_TRUE(server.waitForPackets(markers + 1, IM_REQ_GETQVGROUP));
    return receivedRequests<CImReqDelofflinemsg>(server, IM_REQ_DELOFFLINEMSG);
}

}  // namespace messenger_test
