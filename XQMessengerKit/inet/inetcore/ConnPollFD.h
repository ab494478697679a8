// A socket registered with the network engine: its connection and the poll
// events it is interested in.
#pragma once

#include <poll.h>

#include <cstdint>
#include <memory>

#include "XQMessengerKit/inet/inetcore/ProtoTcpConnect.h"

struct ConnPollFD {
    static constexpr int16_t kAlways = POLLERR | POLLHUP;
    static constexpr int16_t kRead = POLLIN | POLLPRI;
    static constexpr int16_t kWrite = POLLOUT;

    std::shared_ptr<ProtoTcpConnect> conn;
    int fd = -1;
    int16_t events = kAlways;
};
