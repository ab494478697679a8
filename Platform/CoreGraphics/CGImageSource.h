// Decodes PNG, JPEG and GIF data into bitmaps. A GIF gives one composed frame per
// image with its delay; PNG and JPEG give one frame. Damaged or oversized data is
// an error, never a crash.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Runtime/NSError.h"

inline constexpr const char* kCGImageSourceErrorDomain = "CGImageSourceErrorDomain";

class CGImageSource {
public:
    enum ErrorCode { UnknownType = 1, CorruptData = 2, TooLarge = 3 };

    // "public.png", "public.jpeg", "com.compuserve.gif", or "" for unknown data.
    static std::string typeOfData(const uint8_t* data, size_t size);
    static Result<std::shared_ptr<CGImageSource>> createWithData(const Bytes& data);
    static Result<std::shared_ptr<CGImageSource>> createWithData(const uint8_t* data, size_t size);

    const std::string& type() const { return type_; }
    size_t count() const { return frames_.size(); }
    CGImageRef imageAtIndex(size_t index) const { return index < frames_.size() ? frames_[index].image : nullptr; }
    // The frame's delay in seconds; delays of 0.01 s or less read as 0.1 s, as players show them.
    double delayAtIndex(size_t index) const;
    // The delay as the file gives it.
    double unclampedDelayAtIndex(size_t index) const { return index < frames_.size() ? frames_[index].delay : 0; }
    // GIF loop count (0 = forever); 1 for still images.
    int loopCount() const { return loopCount_; }

private:
    struct Frame {
        CGImageRef image;
        double delay = 0;
    };
    std::string type_;
    std::vector<Frame> frames_;
    int loopCount_ = 1;

    static Result<std::shared_ptr<CGImageSource>> decodePNG(const uint8_t* data, size_t size);
    static Result<std::shared_ptr<CGImageSource>> decodeJPEG(const uint8_t* data, size_t size);
    static Result<std::shared_ptr<CGImageSource>> decodeGIF(const uint8_t* data, size_t size);
};
