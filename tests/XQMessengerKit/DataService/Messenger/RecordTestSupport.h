// Records on the wire for the messaging-client tests: a record's packed body, and
// the request bodies the loopback messaging server received for a command.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tools/LoopbackServers/IMServer/TestIMServer.h"

namespace messenger_test {

template <class R>
std::string packed(const R& record) {
    return record.packedBody();
}

// Every request of the command the server has received so far, read as the record R.
template <class R>
std::vector<R> receivedRequests(TestIMServer& server, uint32_t cmdid) {
    std::vector<R> out;
    for (const auto& p : server.packetsOf(cmdid)) {
        R r;
        EXPECT_EQ(r.unpackBody(p.body), 0);
        out.push_back(r);
    }
    return out;
}

}  // namespace messenger_test
