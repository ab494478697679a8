// AMR files: the streaming writer, the PCM and WAV conversions, and what damaged
// input converts to.
#include <gtest/gtest.h>

#include "Platform/Storage/NSPathUtilities.h"
#include "VoiceTestSupport.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"

using namespace voice_test;

namespace {

class AmrTest : public VoiceTest {
protected:
    void TearDown() override {
        amrStreamClose();
        VoiceTest::TearDown();
    }
    std::string file(const std::string& name) const { return path::join(home->path(), name); }

    // An AMR file of n frames of tone, made by the streaming writer.
    std::string amrOfFrames(int n, const std::string& name = "in.amr") {
        EXPECT_EQ(amrStreamOpen(file(name)), 0);
        Bytes pcm = tonePCM(size_t(n) * kAmrFrameSamples);
        EXPECT_EQ(amrStreamWritePcm(pcm.data(), int(pcm.size())), n * kAmrPcmFrameBytes);
        EXPECT_EQ(amrStreamClose(), 0);
        return file(name);
    }
};

constexpr uint8_t kMR67Header = (3 << 3) | 0x04;

}  // namespace

TEST(AmrFrames, SizesByFrameType) {
    const int expected[] = {13, 14, 16, 18, 20, 21, 27, 32};
    for (int type = 0; type < 8; ++type) EXPECT_EQ(amrFrameSize(type), expected[type]) << type;
    for (int type : {-1, 8, 9, 15, 16}) EXPECT_EQ(amrFrameSize(type), 0) << type;
    EXPECT_EQ(amrFrameType(kMR67Header), 3);
}

TEST_F(AmrTest, StreamWritesTheMagicAndOneMR67FramePer320Bytes) {
    struct Case {
        int pcmBytes;
        int consumed;
        size_t fileBytes;
    } cases[] = {
        {320, 320, 6 + 18}, {3200, 3200, 186}, {700, 640, 6 + 2 * 18},  // the 60-byte tail waits for the next call
        {100, 100, 6 + 18},  // a short piece is one frame filled up with silence
        {0, 0, 6},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(amrStreamOpen(file("s.amr")), 0);
        EXPECT_EQ(amrStreamByteCount(), 6);
        Bytes pcm = tonePCM(size_t(c.pcmBytes) / 2);
        pcm.resize(size_t(c.pcmBytes));
        EXPECT_EQ(amrStreamWritePcm(pcm.data(), c.pcmBytes), c.consumed) << c.pcmBytes;
        // Every frame is on the disk as soon as it is written.
        EXPECT_EQ(fileSize(file("s.amr")), c.fileBytes) << c.pcmBytes;
        EXPECT_EQ(amrStreamByteCount(), int(c.fileBytes));
        ASSERT_EQ(amrStreamClose(), 0);
        Bytes bytes = readBytes(file("s.amr"));
        EXPECT_EQ(textAt(bytes, 0, 6), "#!AMR\n");
        for (size_t at = 6; at < bytes.size(); at += 18) EXPECT_EQ(bytes[at], kMR67Header);
    }
    EXPECT_EQ(amrStreamClose(), -1);
    EXPECT_EQ(amrStreamByteCount(), 0);
}

TEST_F(AmrTest, WritingWithoutAnOpenStreamWritesNothing) {
    Bytes pcm = tonePCM(160);
    EXPECT_EQ(amrStreamWritePcm(pcm.data(), 320), 0);
    EXPECT_EQ(amrStreamWritePcm(nullptr, 320), 0);
    // A stream whose file cannot be created is not open either.
    std::filesystem::create_directories(file("folder.amr"));
    EXPECT_EQ(amrStreamOpen(file("folder.amr")), -1);
    EXPECT_EQ(amrStreamWritePcm(pcm.data(), 320), 0);
    EXPECT_EQ(amrStreamClose(), -1);
    // Opening another stream ends the one before, complete.
    amrStreamOpen(file("first.amr"));
    amrStreamWritePcm(pcm.data(), 320);
    amrStreamOpen(file("second.amr"));
    EXPECT_EQ(fileSize(file("first.amr")), 24u);
}

TEST_F(AmrTest, PcmFileToAmrFileFillsTheLastBlockWithSilence) {
    writeBytes(file("in.pcm"), tonePCM(1650));  // 3,300 bytes: ten blocks and 100 bytes
    EXPECT_EQ(pcmFileToAmrFile(file("in.pcm"), file("out.amr")), 0);
    EXPECT_EQ(fileSize(file("out.amr")), 6u + 11 * 18);
    EXPECT_EQ(pcmFileToAmrFile(file("missing.pcm"), file("out2.amr")), -1);
    EXPECT_FALSE(exists(file("out2.amr")));
    EXPECT_EQ(pcmFileToAmrFile(file("in.pcm"), file("no/such/folder.amr")), -1);
    writeBytes(file("empty.pcm"), {});
    EXPECT_EQ(pcmFileToAmrFile(file("empty.pcm"), file("empty.amr")), 0);
    EXPECT_EQ(fileSize(file("empty.amr")), 6u);
}

TEST_F(AmrTest, AmrToWavWritesTheHeaderAndThreeHundredTwentyBytesPerFrame) {
    for (int n : {1, 7, 50}) {
        std::string amr = amrOfFrames(n);
        ASSERT_EQ(amrFileToWavFile(amr, file("out.wav")), n);
        Bytes wav = readBytes(file("out.wav"));
        ASSERT_EQ(wav.size(), size_t(48 + 320 * n));
        EXPECT_EQ(textAt(wav, 0, 4), "RIFF");
        EXPECT_EQ(le32At(wav, 4), uint32_t(320 * n + 40));
        EXPECT_EQ(textAt(wav, 8, 4), "WAVE");
        EXPECT_EQ(textAt(wav, 12, 4), "fmt ");
        EXPECT_EQ(le32At(wav, 16), 20u);
        EXPECT_EQ(le16At(wav, 20), 1);
        EXPECT_EQ(le16At(wav, 22), 1);
        EXPECT_EQ(le32At(wav, 24), 8000u);
        EXPECT_EQ(le32At(wav, 28), 16000u);
        EXPECT_EQ(le16At(wav, 32), 2);
        EXPECT_EQ(le16At(wav, 34), 16);
        EXPECT_EQ(le32At(wav, 36), 0u);
        EXPECT_EQ(textAt(wav, 40, 4), "data");
        EXPECT_EQ(le32At(wav, 44), uint32_t(320 * n));
        // The player reads what the conversion writes.
        auto audio = PCMAudioData::decode(wav);
        ASSERT_TRUE(audio.ok());
        EXPECT_EQ(audio->frameCount(), size_t(160 * n));
    }
}

TEST_F(AmrTest, AToneSurvivesEncodingAndDecoding) {
    std::string amr = amrOfFrames(50);
    ASSERT_EQ(amrFileToWavFile(amr, file("out.wav")), 50);
    auto audio = PCMAudioData::decode(readBytes(file("out.wav")));
    ASSERT_TRUE(audio.ok());
    std::vector<int16_t> settled(audio->samples.begin() + 1600, audio->samples.end());  // past the codec's start
    double level = rms(settled);
    // The tone's RMS is 0.25 / sqrt(2) of full scale, about 5,790; the codec keeps it roughly.
    EXPECT_GT(level, 2500);
    EXPECT_LT(level, 9000);
}

TEST_F(AmrTest, DamagedInputConvertsToNothing) {
    std::string amr = amrOfFrames(3);
    Bytes good = readBytes(amr);
    Bytes noMagic = good;
    noMagic[1] = '?';
    Bytes onlyMagic(good.begin(), good.begin() + 6);
    Bytes cutMagic(good.begin(), good.begin() + 4);
    Bytes firstUndefined = onlyMagic;
    firstUndefined.push_back(uint8_t(15 << 3));  // no-data frame
    firstUndefined.insert(firstUndefined.end(), 40, 0);
    Bytes firstCutShort(good.begin(), good.begin() + 6 + 10);

    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"not AMR", noMagic},
                 {"only the magic", onlyMagic},
                 {"cut magic", cutMagic},
                 {"empty", {}},
                 {"undefined first frame", firstUndefined},
                 {"first frame cut short", firstCutShort}};
    for (const auto& c : cases) {
        writeBytes(file("bad.amr"), c.bytes);
        EXPECT_EQ(amrFileToWavFile(file("bad.amr"), file("bad.wav")), 0) << c.name;
        EXPECT_FALSE(exists(file("bad.wav"))) << c.name;
    }
    EXPECT_EQ(amrFileToWavFile(file("missing.amr"), file("bad.wav")), 0);
    EXPECT_FALSE(exists(file("bad.wav")));
    // An output that cannot be created gives nothing either.
    EXPECT_EQ(amrFileToWavFile(amr, file("no/such/out.wav")), 0);
}

TEST_F(AmrTest, AnUndefinedFrameTypeEndsTheConversionKeepingTheFramesBefore) {
    Bytes good = readBytes(amrOfFrames(4));
    Bytes withType9(good.begin(), good.begin() + 6 + 2 * 18);
    withType9.push_back(uint8_t((9 << 3) | 0x04));
    withType9.insert(withType9.end(), good.begin() + 6 + 2 * 18, good.end());
    writeBytes(file("t9.amr"), withType9);
    EXPECT_EQ(amrFileToWavFile(file("t9.amr"), file("t9.wav")), 2);
    EXPECT_EQ(fileSize(file("t9.wav")), 48u + 2 * 320);

    // A last frame cut short is left out; stray bytes between frames are skipped.
    Bytes cut(good.begin(), good.end() - 5);
    writeBytes(file("cut.amr"), cut);
    EXPECT_EQ(amrFileToWavFile(file("cut.amr"), file("cut.wav")), 3);
    Bytes stray(good.begin(), good.begin() + 6 + 18);
    stray.insert(stray.end(), {0x00, 0x3C, 0x08});  // defined types of another size, skipped
    stray.insert(stray.end(), good.begin() + 6 + 18, good.end());
    writeBytes(file("stray.amr"), stray);
    EXPECT_EQ(amrFileToWavFile(file("stray.amr"), file("stray.wav")), 4);
}
