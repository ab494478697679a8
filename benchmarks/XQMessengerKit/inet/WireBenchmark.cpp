// Cost of one chat message through the wire format, both ways, next to zlib
// alone on the same bodies: encode (message body and send request), compress
// (bodies above 256 bytes), encrypt, frame; and frame, decrypt, decompress,
// decode. The compressed frame alone (the encoded request compressed, summed and
// framed, without the encryption) is measured beside zlib compressing the same
// bytes with a stream kept across bodies, the least zlib can cost.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "PeerRatio.h"
#include "Platform/Security/DeflateStream.h"

#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

namespace {

// The same key is used to encrypt in the send path and to decrypt in the receive path.
const std::string kSessionKey = "bench-session-key";

// Chat-like text: words drawn from a small vocabulary, with mixed UTF-8.
std::string messageText(size_t n) {
    // The index below is taken % 10, one per word.
    static const char* words[] = {"hello", "\xE4\xBD\xA0\xE5\xA5\xBD", "price", "shipping", "today",
                                  "\xE5\xAE\x9D\xE8\xB4\x9D", "size", "colour", "ok", "thanks"};
    std::string s;
    // A fixed seed makes the text the same every run. From 7, the first x is 7 * 1103515245 +
    // 12345 mod 2^32 = 3429651764; then 3429651764 >> 16 = 52332, and 52332 % 10 = 2, giving
    // "price".
    uint32_t x = 7;
    while (s.size() < n) {
        x = x * 1103515245 + 12345;
        s += words[(x >> 16) % 10];
        s += ' ';
    }
    // The text is cut to exactly n bytes, so the cut may fall inside a multi-byte word or drop the
    // last space.
    s.resize(n);
    return s;
}

// The send request carrying the text, encoded.
std::string encodedRequest(const std::string& text, uint32_t seqid) {
    // One item carries the text. The packed body becomes the request's content, and seqid becomes
    // its msgId.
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
    return bytes;
}

std::string frame(std::string request, uint32_t seqid, std::string_view sessionKey) {
    // The result carries the data and the encrypt, compress and checksum flags. AssemblePacket
    // writes these into the frame with the command and sequence number.
    OutgoingBody out = PrepareOutgoingBody(std::move(request), sessionKey);
    return AssemblePacket(MSC_TYPE_REQUEST, IM_REQ_SENDIMMESSAGE, seqid, "vovudura_buyer", out.data, out.encrypt,
                          out.compress, out.checksum);
}

// The whole send path, with the session key.
std::string encodeAndFrame(const std::string& text, uint32_t seqid) {
    return frame(encodedRequest(text, seqid), seqid, kSessionKey);
}

void BM_EncodeCompressEncryptFrame(benchmark::State& state) {
    const std::string text = messageText(size_t(state.range(0)));
    uint32_t seq = 0;
    // A new sequence number each iteration, as separate messages would have.
    for (auto _ : state) benchmark::DoNotOptimize(encodeAndFrame(text, ++seq));
    // Bytes count the text size, not the frame size, so both directions and the zlib peers report
    // the same figure.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_FrameDecryptDecompressDecode(benchmark::State& state) {
    // The packet is built once; only the receive path is timed.
    const std::string packet = encodeAndFrame(messageText(size_t(state.range(0))), 1);
    for (auto _ : state) {
        // A new buffer each iteration, so each one reads the whole packet.
        memfile buffer;
        buffer.write(packet);
        SProtoMsgPtr msg = ExtractMsgData(buffer);
        // msg->data is opened in place; unpackBody below reads the result.
        OpenIncomingBody(msg->data, msg->encrypt, msg->compress, kSessionKey);
        CImReqSendimmessage req;
        req.unpackBody(msg->data);
        SMessageBody body;
        unpackStruct(body, req.content);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// A one-shot compress() at zlib's default level, into a buffer sized by compressBound once outside
// the loop.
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

void BM_CompressedFrame(benchmark::State& state) {
    // The request is encoded once; only PrepareOutgoingBody and AssemblePacket are timed.
    const std::string request = encodedRequest(messageText(size_t(state.range(0))), 1);
    for (auto _ : state) benchmark::DoNotOptimize(frame(request, 1, ""));
    // Bytes count the encoded request, as the kept-stream peer does, so the two rates compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(request.size()));
}

// The same encoded request through one kept deflate stream, into a buffer made once.
void BM_ZlibCompressReusedStream(benchmark::State& state) {
    const std::string request = encodedRequest(messageText(size_t(state.range(0))), 1);
    // The stream and the output buffer are made once and reused by every iteration.
    DeflateStream stream;
    std::string out(compressBound(uLong(request.size())), '\0');
    for (auto _ : state) {
        long n = stream.compress(std::span(reinterpret_cast<const uint8_t*>(request.data()), request.size()),
                                 std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(request.size()));
}

void BM_ZlibUncompressOnly(benchmark::State& state) {
    const std::string text = messageText(size_t(state.range(0)));
    std::string packed(compressBound(uLong(text.size())), '\0');
    uLongf packedLen = uLongf(packed.size());
    // The compressed input is made once; only uncompress() is timed.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLen, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    // The buffer is exactly the original size, the most uncompress may write.
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(packed.data()), packedLen);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The 100-byte body lies below the 256-byte compression threshold; 4096 lies above it.
BENCHMARK(BM_EncodeCompressEncryptFrame)->Arg(100)->Arg(4096);
BENCHMARK(BM_FrameDecryptDecompressDecode)->Arg(100)->Arg(4096);
BENCHMARK(BM_ZlibCompressOnly)->Arg(100)->Arg(4096);
BENCHMARK(BM_ZlibUncompressOnly)->Arg(100)->Arg(4096);
BENCHMARK(BM_CompressedFrame)->Arg(4096);
BENCHMARK(BM_ZlibCompressReusedStream)->Arg(4096);

// The compressed frame may cost at most 1.2 times the kept zlib stream.
QD_PEER_RATIO("compressed frame of a 4 KB body", "BM_CompressedFrame/4096", "zlib, kept stream",
              "BM_ZlibCompressReusedStream/4096", 1.2);
// There is no budget, so the ratio is printed without a pass column.
QD_PEER_RATIO("4 KB message encoded, compressed, encrypted, framed", "BM_EncodeCompressEncryptFrame/4096",
              "zlib compress()", "BM_ZlibCompressOnly/4096");
// The receive path may cost at most twice zlib's uncompress() alone.
QD_PEER_RATIO("4 KB packet decrypted, decompressed, decoded", "BM_FrameDecryptDecompressDecode/4096",
              "zlib uncompress()", "BM_ZlibUncompressOnly/4096", 2.0);

}  // namespace
