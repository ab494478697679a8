// Plain types and codes shared by the audio stand-ins: status codes, the stream
// description of a linear-PCM format, time stamps of input buffers.
#pragma once

#include <cstdint>
#include <string>

using OSStatus = int32_t;
using AudioFormatID = uint32_t;
using AudioFormatFlags = uint32_t;
using AudioFileTypeID = uint32_t;
using SystemSoundID = uint32_t;

// Four characters as the big-endian number the platform uses for codes and ids.
constexpr uint32_t fourCharCode(const char (&c)[5]) {
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint32_t(uint8_t(c[3]));
}

inline constexpr OSStatus noErr = 0;
// Errors reported by the stand-ins (the platform's codes where it has one).
inline constexpr OSStatus kAudioSessionAlreadyInitialized = OSStatus(fourCharCode("init"));
inline constexpr OSStatus kAudioSessionUnsupportedPropertyError = OSStatus(fourCharCode("pty?"));
inline constexpr OSStatus kAudioQueueErr_InvalidBuffer = -66687;
inline constexpr OSStatus kAudioQueueErr_InvalidParameter = -66684;
inline constexpr OSStatus kAudioQueueErr_InvalidPropertyValue = -66683;
inline constexpr OSStatus kAudioQueueErr_Disposed = -66680;
inline constexpr OSStatus kAudioFormatUnsupportedDataFormatError = OSStatus(fourCharCode("fmt?"));
inline constexpr OSStatus kAudioFileUnspecifiedError = OSStatus(fourCharCode("wht?"));
inline constexpr OSStatus kAudioFileUnsupportedFileTypeError = OSStatus(fourCharCode("typ?"));
inline constexpr OSStatus kAudioFileInvalidFileError = OSStatus(fourCharCode("dta?"));
inline constexpr OSStatus kAudioFileUnsupportedPropertyError = OSStatus(fourCharCode("pty?"));
inline constexpr OSStatus kAudioFileNotOpenError = -38;
inline constexpr OSStatus kAudioFilePermissionsError = OSStatus(fourCharCode("prm?"));
inline constexpr OSStatus kAudioServicesSystemSoundUnspecifiedError = -1500;

// The error domain of NSErrors that carry an OSStatus.
inline constexpr const char* NSOSStatusErrorDomain = "NSOSStatusErrorDomain";

inline constexpr AudioFormatID kAudioFormatLinearPCM = fourCharCode("lpcm");
inline constexpr AudioFormatID kAudioFormatMPEG4AAC = fourCharCode("aac ");
inline constexpr AudioFormatID kAudioFormatAppleLossless = fourCharCode("alac");
inline constexpr AudioFormatID kAudioFormatAppleIMA4 = fourCharCode("ima4");
inline constexpr AudioFormatID kAudioFormatiLBC = fourCharCode("ilbc");
inline constexpr AudioFormatID kAudioFormatULaw = fourCharCode("ulaw");

inline constexpr AudioFormatFlags kLinearPCMFormatFlagIsFloat = 1u << 0;
inline constexpr AudioFormatFlags kLinearPCMFormatFlagIsBigEndian = 1u << 1;
inline constexpr AudioFormatFlags kLinearPCMFormatFlagIsSignedInteger = 1u << 2;
inline constexpr AudioFormatFlags kLinearPCMFormatFlagIsPacked = 1u << 3;

inline constexpr AudioFileTypeID kAudioFileCAFType = fourCharCode("caff");
inline constexpr AudioFileTypeID kAudioFileWAVEType = fourCharCode("WAVE");

struct AudioStreamBasicDescription {
    double mSampleRate = 0;
    AudioFormatID mFormatID = 0;
    AudioFormatFlags mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;

    // Signed 16-bit little-endian integer PCM, packed: the one sample layout the stand-ins carry.
    bool isSigned16BitPCM() const {
        return mFormatID == kAudioFormatLinearPCM && mBitsPerChannel == 16 && mChannelsPerFrame >= 1 &&
               (mFormatFlags & kLinearPCMFormatFlagIsSignedInteger) && !(mFormatFlags & kLinearPCMFormatFlagIsFloat) &&
               !(mFormatFlags & kLinearPCMFormatFlagIsBigEndian) && mBytesPerFrame == 2 * mChannelsPerFrame &&
               mFramesPerPacket == 1 && mBytesPerPacket == mBytesPerFrame && mSampleRate > 0 && mSampleRate <= 192000;
    }
};

inline constexpr uint32_t kAudioTimeStampSampleTimeValid = 1u << 0;

struct AudioTimeStamp {
    double mSampleTime = 0;
    uint32_t mFlags = 0;
};

// One {average, peak} pair per channel, in decibels (0 is full scale).
struct AudioQueueLevelMeterState {
    float mAveragePower = 0;
    float mPeakPower = 0;
};

// The floor of every level in decibels (silence).
inline constexpr float kAudioLevelFloorDB = -160.0f;
