/*
 * Converts between 8 kHz 16-bit PCM and AMR-NB files through the opencore encoder and decoder. The
 * streaming writer keeps one process-wide AmrStream behind its mutex: amrStreamOpen writes the
 * magic and starts an encoder, amrStreamWritePcm appends encoded frames and grows the byte count,
 * and amrStreamClose releases both. Opening again first closes any earlier stream.
 * pcmFileToAmrFile encodes a whole file with its own encoder, while amrFileToWavFile decodes the
 * first frame and each later frame that carries the same header byte, under a WAV header that is
 * written twice.
 */
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"

#include <array>
#include <cstring>
#include <mutex>

extern "C" {
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>
}

#include "Platform/Storage/AtomicFile.h"

namespace {

// Codec settings: no discontinuous transmission, no forced speech, no bad frames.
constexpr int kDtxOff = 0;
constexpr int kForceSpeech = 0;
constexpr int kBadFrameIndicator = 0;
constexpr Mode kEncodeMode = MR67;

// Bit rates of frame types 0...7.
constexpr std::array<int, 8> kBitRates = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};

// Every field is read and written only under mutex; a null file means no stream is open, and bytes
// counts the magic plus the size of each encoded frame.
struct AmrStream {
    std::mutex mutex;
    FILE* file = nullptr;
    void* encoder = nullptr;
    int bytes = 0;
};

// A function-local static, built on first use and shared by every stream call.
AmrStream& amrStream() {
    static AmrStream stream;
    return stream;
}

// The caller must hold the mutex; resetting every field is what makes amrStreamByteCount read 0
// and amrStreamWritePcm refuse input until the next open.
void closeStreamLocked(AmrStream& s) {
    if (s.encoder) Encoder_Interface_exit(s.encoder);
    if (s.file) std::fclose(s.file);
    s.encoder = nullptr;
    s.file = nullptr;
    s.bytes = 0;
}

// 160 samples from 320 little-endian bytes.
void samplesFromBytes(const uint8_t* bytes, short* samples) {
    // Low byte first; e.g. bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1 through the
    // unsigned-to-short conversion.
    for (int i = 0; i < kAmrFrameSamples; ++i) samples[i] = short(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}

void bytesFromSamples(const short* samples, uint8_t* bytes) {
    for (int i = 0; i < kAmrFrameSamples; ++i) {
        // The inverse of samplesFromBytes: -1 becomes 0xFF, 0xFF.
        bytes[2 * i] = uint8_t(uint16_t(samples[i]));
        bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
}

// Encodes one 320-byte PCM frame and writes it, flushed; answers the frame's size.
int encodeFrame(void* encoder, const uint8_t* pcm, FILE* out) {
    short samples[kAmrFrameSamples];
    samplesFromBytes(pcm, samples);
    // 64 bytes is room to spare over the largest frame, 32 bytes.
    unsigned char frame[64];
    int size = Encoder_Interface_Encode(encoder, kEncodeMode, samples, frame, kForceSpeech);
    // An encoder failure writes nothing and adds 0 to the caller's byte count.
    if (size <= 0) return 0;
    std::fwrite(frame, 1, size_t(size), out);
    std::fflush(out);
    return size;
}

void putLE(FILE* file, uint32_t value, int bytes) {
    // Least significant byte first; e.g. putLE(f, 20, 4) writes 14 00 00 00.
    for (int i = 0; i < bytes; ++i) std::fputc(int((value >> (8 * i)) & 0xFF), file);
}

}  // namespace

// For type 3 (6700 bit/s): 6700 / 50 = 134 bits, (134 + 4) / 8 = 17 payload bytes, plus the
// header, 18; type 7 gives 12200 / 50 = 244, 248 / 8 = 31, plus one, 32.
int amrFrameSize(int frameType) {
    if (frameType < 0 || frameType >= int(kBitRates.size())) return 0;
    // Payload bits per 20 ms rounded half up to bytes, plus the header byte.
    return (kBitRates[size_t(frameType)] / 50 + 4) / 8 + 1;
}

int amrStreamOpen(const std::string& path) {
    AmrStream& s = amrStream();
    std::lock_guard lock(s.mutex);
    // Any stream still open is closed first, so a second open drops the earlier file and encoder.
    closeStreamLocked(s);
    FILE* file = AtomicFile::openPrivate(path, "wb");
    if (!file) return -1;
    void* encoder = Encoder_Interface_init(kDtxOff);
    if (!encoder) {
        std::fclose(file);
        return -1;
    }
    std::fwrite(kAmrMagic, 1, kAmrMagicLength, file);
    std::fflush(file);
    s.file = file;
    s.encoder = encoder;
    // The count starts at the 6 magic bytes.
    s.bytes = kAmrMagicLength;
    return 0;
}

int amrStreamWritePcm(const uint8_t* bytes, int length) {
    if (!bytes || length < 1) return 0;
    AmrStream& s = amrStream();
    std::lock_guard lock(s.mutex);
    if (!s.file || !s.encoder) return 0;
    // A short input becomes one frame padded with zero samples and answers its own length; e.g.
    // 100 bytes encode one full frame and answer 100.
    if (length < kAmrPcmFrameBytes) {
        uint8_t frame[kAmrPcmFrameBytes] = {};
        std::memcpy(frame, bytes, size_t(length));
        s.bytes += encodeFrame(s.encoder, frame, s.file);
        return length;
    }
    int consumed = 0;
    // Only whole frames are taken; e.g. 700 bytes encode two frames and answer 640, so the caller
    // has to hand the last 60 bytes over again.
    while (length - consumed >= kAmrPcmFrameBytes) {
        s.bytes += encodeFrame(s.encoder, bytes + consumed, s.file);
        consumed += kAmrPcmFrameBytes;
    }
    return consumed;
}

int amrStreamClose() {
    AmrStream& s = amrStream();
    std::lock_guard lock(s.mutex);
    if (!s.file) return -1;
    closeStreamLocked(s);
    return 0;
}

int amrStreamByteCount() {
    AmrStream& s = amrStream();
    std::lock_guard lock(s.mutex);
    return s.bytes;
}

int pcmFileToAmrFile(const std::string& pcmPath, const std::string& amrPath) {
    FILE* in = std::fopen(pcmPath.c_str(), "rb");
    if (!in) return -1;
    FILE* out = AtomicFile::openPrivate(amrPath, "wb");
    if (!out) {
        std::fclose(in);
        return -1;
    }
    std::fwrite(kAmrMagic, 1, kAmrMagicLength, out);
    std::fflush(out);
    void* encoder = Encoder_Interface_init(kDtxOff);
    uint8_t block[kAmrPcmFrameBytes];
    // With no encoder the loop never runs: the output keeps only the magic, and the call answers
    // -1.
    while (encoder) {
        size_t n = std::fread(block, 1, sizeof block, in);
        if (n == 0) break;
        // Pads a short last block with silence; a full block clears nothing.
        std::memset(block + n, 0, sizeof block - n);
        encodeFrame(encoder, block, out);
        // A short read ends the loop after its frame; e.g. 1000 bytes are read as 320, 320, 320
        // and 40, giving four frames.
        if (n < sizeof block) break;
    }
    if (encoder) Encoder_Interface_exit(encoder);
    std::fclose(in);
    // Whether fclose succeeds decides the answer, as buffered bytes may first be written there.
    bool written = std::fclose(out) == 0;
    return encoder && written ? 0 : -1;
}

void writeWavHeader(FILE* file, int frames) {
    uint32_t dataBytes = uint32_t(frames) * kAmrPcmFrameBytes;
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size is the file length less 8: the header is 48 bytes, so 40 plus the data; e.g.
    // 50 frames give 16000 data bytes and 16040.
    putLE(file, dataBytes + 40, 4);
    std::fwrite("WAVE", 1, 4, file);
    std::fwrite("fmt ", 1, 4, file);
    putLE(file, 20, 4);     // format chunk size (four zero bytes follow the fields)
    putLE(file, 1, 2);      // PCM
    putLE(file, 1, 2);      // mono
    putLE(file, 8000, 4);   // samples per second
    putLE(file, 16000, 4);  // bytes per second
    putLE(file, 2, 2);      // block align
    putLE(file, 16, 2);     // bits per sample
    putLE(file, 0, 4);
    std::fwrite("data", 1, 4, file);
    putLE(file, dataBytes, 4);
}

bool readFirstAmrFrame(FILE* file, uint8_t* frame, int* outSize, uint8_t* outHeader) {
    int c = std::fgetc(file);
    if (c == EOF) return false;
    uint8_t header = uint8_t(c);
    // The type sits in bits 3 to 6; e.g. header 0x1C gives type 3 and an 18-byte frame, while
    // types 8 to 15 give size 0 and end the read.
    int size = amrFrameSize(amrFrameType(header));
    if (size == 0) return false;
    frame[0] = header;
    if (std::fread(frame + 1, 1, size_t(size - 1), file) != size_t(size - 1)) return false;
    if (outSize) *outSize = size;
    if (outHeader) *outHeader = header;
    return true;
}

bool readNextAmrFrame(FILE* file, uint8_t* frame, int size, uint8_t header) {
    // Keeps the payload read inside the kAmrMaxFrameBytes buffer.
    if (size < 1 || size > kAmrMaxFrameBytes) return false;
    int c = std::fgetc(file);
    // The byte where the next frame should start must carry a defined type, though not necessarily
    // this header byte; bytes are then skipped until one equals header.
    if (c == EOF || amrFrameSize(amrFrameType(uint8_t(c))) == 0) return false;
    while (uint8_t(c) != header) {
        c = std::fgetc(file);
        if (c == EOF) return false;
    }
    frame[0] = header;
    return std::fread(frame + 1, 1, size_t(size - 1), file) == size_t(size - 1);
}

int amrFileToWavFile(const std::string& amrPath, const std::string& wavPath) {
    FILE* in = std::fopen(amrPath.c_str(), "rb");
    if (!in) return 0;
    char magic[kAmrMagicLength];
    uint8_t frame[kAmrMaxFrameBytes] = {};
    int size = 0;
    uint8_t header = 0;
    if (std::fread(magic, 1, sizeof magic, in) != sizeof magic || std::memcmp(magic, kAmrMagic, sizeof magic) != 0 ||
        !readFirstAmrFrame(in, frame, &size, &header)) {
        std::fclose(in);
        return 0;
    }
    FILE* out = AtomicFile::openPrivate(wavPath, "wb");
    // A decoder is only started once the output file exists.
    void* decoder = out ? Decoder_Interface_init() : nullptr;
    if (!decoder) {
        if (out) {
            std::fclose(out);
            // The output that was created is removed, so failure leaves no file behind.
            std::remove(wavPath.c_str());
        }
        std::fclose(in);
        return 0;
    }
    // A zero-frame placeholder, so that the PCM begins at byte 48; it is rewritten once the count
    // is known.
    writeWavHeader(out, 0);
    short samples[kAmrFrameSamples];
    uint8_t pcm[kAmrPcmFrameBytes];
    int frames = 0;
    // The first frame was read above, so it is decoded before the loop reads the next one.
    do {
        std::memset(samples, 0, sizeof samples);
        Decoder_Interface_Decode(decoder, frame, samples, kBadFrameIndicator);
        bytesFromSamples(samples, pcm);
        std::fwrite(pcm, 1, sizeof pcm, out);
        ++frames;
        // Clears the buffer so that no bytes of this frame remain beside the next.
        std::memset(frame, 0, sizeof frame);
    } while (readNextAmrFrame(in, frame, size, header));
    Decoder_Interface_exit(decoder);
    std::fclose(in);
    // The header again, now with the frame count.
    bool ok = std::fseek(out, 0, SEEK_SET) == 0;
    if (ok) writeWavHeader(out, frames);
    ok = std::fclose(out) == 0 && ok;
    // A failed rewrite or close removes the file and answers 0, even though frames were decoded.
    if (!ok) {
        std::remove(wavPath.c_str());
        return 0;
    }
    return frames;
}
