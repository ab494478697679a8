// A Gaussian-like blur of one 8-bit channel (the alpha of a shadow), shared by the
// drawing context's shadows and the layer renderer's.
#pragma once

#include <cstdint>
#include <vector>

namespace CGBlur {

// Blurs width x height values in place: three box passes approximating a Gaussian of
// the given radius (standard deviation radius / 2), in pixels. A radius of a quarter
// pixel or less changes nothing.
void blurChannel(std::vector<uint8_t>& channel, int width, int height, double radius);

}  // namespace CGBlur
