// Encodes bitmaps as PNG or JPEG data.
#pragma once

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Runtime/NSError.h"

inline constexpr const char* kCGImageDestinationErrorDomain = "CGImageDestinationErrorDomain";

// PNG with alpha (8 bits per component).
Result<Bytes> CGImageEncodePNG(const CGImage& image);
// JPEG at a quality from 0 (smallest) to 1 (best), clamped to that range. Alpha is
// dropped: transparent parts come out black, as the platform's encoder gives them.
Result<Bytes> CGImageEncodeJPEG(const CGImage& image, double quality);
