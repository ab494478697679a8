// One packet waiting in a queue of the messaging core; always held through a
// shared pointer (the engine, the call layer and the service threads share it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SProtoMsg {
    int cmdtype = 0;        // message type (MSC_TYPE_...)
    bool encrypt = false;   // body is DES-encrypted
    bool compress = false;  // body is compressed
    int rspret = 0;         // 0 from the server; a negative call error for a made-up packet
    uint32_t cmdid = 0;
    uint32_t seqid = 0;
    double sendtime = 0;    // seconds of the clock; when the packet was queued
    uint32_t timeout = 0;   // seconds; time-out of the call that sent it
    std::string ext;        // extension text (the login id)
    std::string data;       // body as on the wire (still encrypted and compressed)
    uint16_t checksum = 0;
    int connfd = -1;        // a lost-connection marker: the socket that was lost
};

using SProtoMsgPtr = std::shared_ptr<SProtoMsg>;
