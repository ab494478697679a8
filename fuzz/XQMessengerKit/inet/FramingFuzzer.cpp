// Feeds arbitrary bytes, in reads of varying size, to the packet framing, and
// opens and decodes every packet that comes out. Any crash, leak or undefined
// behaviour is a finding; "invalid pack" is the expected way to refuse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "XQMessengerKit/inet/inetcore/INetException.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the read size, so the splits vary too.
    const size_t step = size_t(data[0]) % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t n = size - 1;
    memfile buffer;
    size_t taken = 0;
    try {
        for (size_t pos = 0; pos < n; pos += step) {
            buffer.write(bytes + pos, std::min(step, n - pos));
            while (SProtoMsgPtr msg = ExtractMsgData(buffer)) {
                taken += 24 + msg->data.size();
                std::string body = msg->data;
                if (!OpenIncomingBody(body, msg->encrypt, msg->compress, "fuzz-key")) continue;
                CImNtfImmessage ntf;
                if (ntf.unpackBody(body) == 0) {
                    SMessageBody inner;
                    unpackStruct(inner, ntf.content);
                }
                CImRspLogin login;
                login.unpackBody(body);
            }
        }
    } catch (const INetException&) {
        return 0;
    }
    if (taken > n) __builtin_trap();
    return 0;
}
