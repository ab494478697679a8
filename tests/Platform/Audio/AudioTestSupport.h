// Shared by the audio tests: a virtual clock, a scratch folder, the simulated
// microphone put back to its default, and small byte helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"

namespace audio_test {

// Reads the whole file as bytes; a path that cannot be opened gives empty bytes rather than an
// error.
inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the file or truncates an existing one; the folder must already exist.
inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Neither reader checks bounds, so at plus 4, or plus 2 for le16At, must not pass the end of b.
inline uint32_t le32At(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
inline uint16_t le16At(const Bytes& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
inline std::string textAt(const Bytes& b, size_t at, size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

// Sample i is round(amplitude * 32767 * sin(2π * frequency * i / rate)); with the defaults the
// peak is about 8192, a quarter of full scale, which the metering tests expect.
inline std::vector<int16_t> toneSamples(size_t count, double rate = 8000, double frequency = 440,
                                        double amplitude = 0.25) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * 3.141592653589793 * frequency * double(i) / rate)));
    return s;
}

// Empty input gives 0 instead of dividing zero by zero.
inline double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// 16-bit signed integer mono PCM, the recorder's format.
inline AudioStreamBasicDescription monoPCM(double rate = 8000) {
    AudioStreamBasicDescription f;
    f.mSampleRate = rate;
    f.mFormatID = kAudioFormatLinearPCM;
    f.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
    f.mBytesPerPacket = f.mBytesPerFrame = 2;
    f.mFramesPerPacket = 1;
    f.mChannelsPerFrame = 1;
    f.mBitsPerChannel = 16;
    return f;
}

// Two bytes per sample, low byte first, the layout the CAF writer is given and the queue callback
// decodes.
inline Bytes littleEndian(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t s : samples) PCMAudioData::appendLE16(b, uint16_t(s));
    return b;
}

inline std::string fixture(const char* name) { return std::string(QD_AUDIO_FIXTURES) + "/" + name; }

class ScratchFolder {
public:
    // The process id and a per-process counter keep folders apart between test processes and
    // between folders made in one process.
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("quenda-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

class AudioTest : public ::testing::Test {
protected:
    // The virtual clock is installed first, then the main loop is drained and the simulated
    // microphone reset, so each test starts from the default input.
    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
        AudioInputSimulator::shared().reset();
    }
    void TearDown() override {
        // Due main-loop work runs while the virtual clock is still current; only after that is the
        // clock removed.
        main->runUntilIdle();
        AudioInputSimulator::shared().reset();
        Clock::setCurrent(nullptr);
    }

    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    ScratchFolder scratch;
};

}  // namespace audio_test
