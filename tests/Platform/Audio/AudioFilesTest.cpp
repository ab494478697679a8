// PCM containers: the WAV/CAF reader against hostile bytes, and the CAF writer.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "Platform/Audio/AudioFile.h"
#include "Platform/Audio/PCMAudioData.h"

using namespace audio_test;

// Two channels of three frames each: six interleaved samples give frameCount 3 and duration 3 /
// 22050 s, and the extremes 32767 and -32768 must come back unchanged.
TEST(PCMAudioData, WAVRoundTripKeepsRateChannelsAndSamples) {
    PCMAudioData stereo;
    stereo.sampleRate = 22050;
    stereo.channels = 2;
    stereo.samples = {1, -1, 32767, -32768, 100, 200};
    auto back = PCMAudioData::decode(stereo.wavData());
    ASSERT_TRUE(back.ok()) << back.error()->description();
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2u);
    EXPECT_EQ(back->samples, stereo.samples);
    EXPECT_EQ(back->frameCount(), 3u);
    EXPECT_DOUBLE_EQ(back->duration(), 3.0 / 22050);
}

// 4800 frames at 8000 Hz is 0.6 s, and an RMS above 1000 shows the fixture holds sound rather than
// silence; the queue tests count on this length.
TEST(PCMAudioData, TheFixtureIsEightKilohertzMono) {
    auto audio = PCMAudioData::decode(readBytes(fixture("voice.wav")));
    ASSERT_TRUE(audio.ok());
    EXPECT_EQ(audio->sampleRate, 8000);
    EXPECT_EQ(audio->channels, 1u);
    EXPECT_EQ(audio->frameCount(), 4800u);
    EXPECT_GT(rms(audio->samples), 1000);
}

TEST(PCMAudioData, BytesItCannotReadAreErrorsOfTheirKind) {
    PCMAudioData mono;
    mono.samples = toneSamples(100);
    Bytes good = mono.wavData();

    // Each variant patches one field of the 44-byte WAV header that wavData writes: offset 34 is
    // bits per sample, 20 the format tag, 16 the format chunk size and 24 the sample rate.
    Bytes eightBit = good;
    eightBit[34] = 8;  // bits per sample
    Bytes floatFormat = good;
    floatFormat[20] = 3;
    Bytes hugeFormatChunk = good;
    // The comma operator writes all four bytes, a little-endian size of 0x7FFFFFFF that runs the
    // format chunk far past the end of the bytes.
    hugeFormatChunk[16] = 0xFF, hugeFormatChunk[17] = 0xFF, hugeFormatChunk[18] = 0xFF, hugeFormatChunk[19] = 0x7F;
    Bytes noFormat(good.begin(), good.begin() + 12);
    Bytes dataFirst = noFormat;
    // The literal holds zero bytes, so the loop stops on the size and not at a terminator: it
    // copies twelve characters, a data chunk with only the 12-byte RIFF header before it.
    for (const char* c = "data\x04\0\0\0\1\0\2\0"; dataFirst.size() < 24; ++c) dataFirst.push_back(uint8_t(*c));
    // The CAF file type followed by a big-endian version of 2, which must be refused as an invalid
    // file rather than as an unknown type.
    Bytes cafVersion2 = {'c', 'a', 'f', 'f', 0, 2, 0, 0};
    Bytes zeroRate = good;
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;

    struct Case {
        const char* name;
        Bytes bytes;
        OSStatus expected;
    } cases[] = {
        {"empty", {}, kAudioFileUnsupportedFileTypeError},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, kAudioFileUnsupportedFileTypeError},
        {"AMR", {'#', '!', 'A', 'M', 'R', '\n', 0x1C, 0, 0, 0, 0, 0}, kAudioFileUnsupportedFileTypeError},
        {"8-bit WAV", eightBit, kAudioFormatUnsupportedDataFormatError},
        {"float WAV", floatFormat, kAudioFormatUnsupportedDataFormatError},
        {"format chunk beyond the end", hugeFormatChunk, kAudioFileInvalidFileError},
        {"WAV without chunks", noFormat, kAudioFileInvalidFileError},
        {"data before format", dataFirst, kAudioFileInvalidFileError},
        {"CAF version 2", cafVersion2, kAudioFileInvalidFileError},
        {"rate 0", zeroRate, kAudioFormatUnsupportedDataFormatError},
    };
    // Each case must fail in the OSStatus domain with its own code, so an unknown container, an
    // unsupported format and a damaged file stay distinguishable.
    for (const auto& c : cases) {
        auto r = PCMAudioData::decode(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error()->domain(), NSOSStatusErrorDomain) << c.name;
        EXPECT_EQ(r.error()->code(), c.expected) << c.name;
    }
}

// Every prefix of a WAV and of a CAF written by AudioFile is decoded: a cut inside the header must
// fail, and any later cut must read the whole 16-bit frames present, so a cut at header plus 5
// bytes gives 2 frames and the odd byte is dropped.
TEST(PCMAudioData, EveryCutOfAFileReadsOrFailsCleanly) {
    PCMAudioData mono;
    mono.samples = toneSamples(64);
    ScratchFolder folder;
    std::shared_ptr<AudioFile> file;
    ASSERT_EQ(
        AudioFile::createWithURL(folder.file("a.caf"), kAudioFileCAFType, monoPCM(), kAudioFileFlags_EraseFile, &file),
        noErr);
    Bytes pcm = littleEndian(mono.samples);
    uint32_t n = 64;
    // 64 packets of 16-bit mono are 128 bytes, written from packet 0.
    file->writePackets(false, uint32_t(pcm.size()), 0, &n, pcm.data());
    file->close();

    struct Whole {
        Bytes bytes;
        size_t header;
    } wholes[] = {{mono.wavData(), 44}, {readBytes(folder.file("a.caf")), size_t(AudioFile::kDataOffset)}};
    for (const auto& whole : wholes) {
        for (size_t cut = 0; cut <= whole.bytes.size(); ++cut) {
            auto r = PCMAudioData::decode(std::span(whole.bytes.data(), cut));
            // A file cut inside its samples reads the whole samples that are there.
            if (r.ok())
                EXPECT_EQ(r->frameCount(), (cut - whole.header) / 2) << cut;
            else
                EXPECT_LT(cut, whole.header) << cut;
        }
    }
}

// Packets 0 to 99 and then 150 to 199 are written; packets 100 to 149 must read back as zeros, so
// the data is sized by the highest packet written, 200 packets or 400 bytes.
TEST(AudioFile, WritesPacketsAtTheirIndexAndSizesTheDataAtClose) {
    ScratchFolder folder;
    std::string path = folder.file("rec.caf");
    std::shared_ptr<AudioFile> file;
    ASSERT_EQ(AudioFile::createWithURL(path, kAudioFileCAFType, monoPCM(), kAudioFileFlags_EraseFile, &file), noErr);

    auto first = toneSamples(100), later = toneSamples(50, 8000, 1000);
    Bytes a = littleEndian(first), b = littleEndian(later);
    uint32_t n = 100;
    ASSERT_EQ(file->writePackets(false, uint32_t(a.size()), 0, &n, a.data()), noErr);
    EXPECT_EQ(n, 100u);
    // Still open: the data chunk runs to the end of the file, and reads so.
    EXPECT_EQ(PCMAudioData::decode(readBytes(path))->frameCount(), 100u);

    n = 50;
    ASSERT_EQ(file->writePackets(false, uint32_t(b.size()), 150, &n, b.data()), noErr);
    ASSERT_EQ(file->close(), noErr);
    // A second close is refused, so close leaves the file not open.
    EXPECT_EQ(file->close(), kAudioFileNotOpenError);

    Bytes bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), size_t(AudioFile::kDataOffset) + 200 * 2);
    EXPECT_EQ(textAt(bytes, 0, 4), "caff");
    EXPECT_EQ(textAt(bytes, 52, 4), "data");
    // Data chunk size, big-endian 64-bit: the edit count plus 400 bytes.
    EXPECT_EQ(bytes[63], uint8_t((4 + 400) & 0xFF));
    // 404 is 0x0194, so byte 63 holds 0x94 and byte 62 holds 0x01.
    EXPECT_EQ(bytes[62], uint8_t((4 + 400) >> 8));
    auto audio = PCMAudioData::decode(bytes);
    ASSERT_TRUE(audio.ok());
    EXPECT_EQ(audio->sampleRate, 8000);
    ASSERT_EQ(audio->frameCount(), 200u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), audio->samples.begin()));
    EXPECT_TRUE(
        std::all_of(audio->samples.begin() + 100, audio->samples.begin() + 150, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(later.begin(), later.end(), audio->samples.begin() + 150));
}

// A WAV type, a float format, a missing folder and an empty path are each refused, and none of
// these failures sets file.
TEST(AudioFile, RefusesWhatItCannotWrite) {
    ScratchFolder folder;
    std::shared_ptr<AudioFile> file;
    auto floatFormat = monoPCM();
    floatFormat.mFormatFlags = kLinearPCMFormatFlagIsFloat;
    EXPECT_EQ(AudioFile::createWithURL(folder.file("a.wav"), kAudioFileWAVEType, monoPCM(), 0, &file),
              kAudioFileUnsupportedFileTypeError);
    EXPECT_EQ(AudioFile::createWithURL(folder.file("a.caf"), kAudioFileCAFType, floatFormat, 0, &file),
              kAudioFormatUnsupportedDataFormatError);
    EXPECT_NE(AudioFile::createWithURL(folder.file("none/a.caf"), kAudioFileCAFType, monoPCM(), 0, &file), noErr);
    EXPECT_NE(AudioFile::createWithURL("", kAudioFileCAFType, monoPCM(), 0, &file), noErr);
    EXPECT_EQ(file, nullptr);

    // An existing file is kept unless erasing is asked for.
    writeBytes(folder.file("old.caf"), {1, 2, 3});
    EXPECT_NE(AudioFile::createWithURL(folder.file("old.caf"), kAudioFileCAFType, monoPCM(), 0, &file), noErr);
    EXPECT_EQ(readBytes(folder.file("old.caf")).size(), 3u);
    ASSERT_EQ(AudioFile::createWithURL(folder.file("old.caf"), kAudioFileCAFType, monoPCM(), kAudioFileFlags_EraseFile,
                                       &file),
              noErr);
    uint32_t size = 1;
    bool writable = true;
    // Linear PCM has no magic cookie, so asking for its info fails yet still clears size and
    // writable from their preset 1 and true.
    EXPECT_NE(file->magicCookieDataInfo(&size, &writable), noErr);
    EXPECT_FALSE(writable);
    EXPECT_EQ(size, 0u);
}
