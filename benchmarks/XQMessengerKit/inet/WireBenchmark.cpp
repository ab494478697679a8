// Cost of one chat message through the wire format, both ways, next to zlib
// alone on the same bodies: encode (message body and send request), compress
// (bodies above 256 bytes), encrypt, frame; and frame, decrypt, decompress,
// decode.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

namespace {

const std::string kSessionKey = "bench-session-key";

// Chat-like text: words drawn from a small vocabulary, with mixed UTF-8.
std::string messageText(size_t n) {
    static const char* words[] = {"hello", "\xE4\xBD\xA0\xE5\xA5\xBD", "price", "shipping", "today",
                                  "\xE5\xAE\x9D\xE8\xB4\x9D", "size", "colour", "ok", "thanks"};
    std::string s;
    uint32_t x = 7;
    while (s.size() < n) {
        x = x * 1103515245 + 12345;
        s += words[(x >> 16) % 10];
        s += ' ';
    }
    s.resize(n);
    return s;
}

std::string encodeAndFrame(const std::string& text, uint32_t seqid) {
    SMessageBody body;
    SMsgItem item;
    item.content = text;
    body.items.push_back(std::move(item));
    CImReqSendimmessage req;
    req.receiverId = "vovudura_seller";
    req.sendFlag = 1;
    req.msgId = seqid;
    req.content = packStruct(body);
    std::string bytes;
    req.packBody(bytes);
    OutgoingBody out = PrepareOutgoingBody(std::move(bytes), kSessionKey);
    return AssemblePacket(MSC_TYPE_REQUEST, IM_REQ_SENDIMMESSAGE, seqid, "vovudura_buyer", out.data, out.encrypt,
                          out.compress, out.checksum);
}

void BM_EncodeCompressEncryptFrame(benchmark::State& state) {
    const std::string text = messageText(size_t(state.range(0)));
    uint32_t seq = 0;
    for (auto _ : state) benchmark::DoNotOptimize(encodeAndFrame(text, ++seq));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_FrameDecryptDecompressDecode(benchmark::State& state) {
    const std::string packet = encodeAndFrame(messageText(size_t(state.range(0))), 1);
    for (auto _ : state) {
        memfile buffer;
        buffer.write(packet);
        SProtoMsgPtr msg = ExtractMsgData(buffer);
        OpenIncomingBody(msg->data, msg->encrypt, msg->compress, kSessionKey);
        CImReqSendimmessage req;
        req.unpackBody(msg->data);
        SMessageBody body;
        unpackStruct(body, req.content);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibCompressOnly(benchmark::State& state) {
    const std::string text = messageText(size_t(state.range(0)));
    std::string out(compressBound(uLong(text.size())), '\0');
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
                 uLong(text.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibUncompressOnly(benchmark::State& state) {
    const std::string text = messageText(size_t(state.range(0)));
    std::string packed(compressBound(uLong(text.size())), '\0');
    uLongf packedLen = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLen, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(packed.data()), packedLen);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_EncodeCompressEncryptFrame)->Arg(100)->Arg(4096);
BENCHMARK(BM_FrameDecryptDecompressDecode)->Arg(100)->Arg(4096);
BENCHMARK(BM_ZlibCompressOnly)->Arg(100)->Arg(4096);
BENCHMARK(BM_ZlibUncompressOnly)->Arg(100)->Arg(4096);

}  // namespace
