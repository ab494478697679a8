#include "Platform/CoreGraphics/CGBlur.h"

#include <algorithm>
#include <cmath>

namespace {

// One box pass of half-width r along rows (step 1) or columns (step = width).
void blurBoxPass(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int length, int lines, int step,
                 int lineStep, int r) {
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        const size_t base = size_t(line) * size_t(lineStep);
        auto at = [&](int i) -> int {
            if (i < 0 || i >= length) return 0;
            return in[base + size_t(i) * size_t(step)];
        };
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < length; ++i) {
            out[base + size_t(i) * size_t(step)] = uint8_t((sum + window / 2) / window);
            sum += at(i + r + 1) - at(i - r);
        }
    }
}

}  // namespace

void CGBlur::blurChannel(std::vector<uint8_t>& channel, int width, int height, double radius) {
    if (width <= 0 || height <= 0 || !(radius > 0.25) || channel.size() < size_t(width) * size_t(height)) return;
    double sigma = radius / 2;
    // Three passes of a box of width w have the variance of a Gaussian of sigma.
    int w = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1))));
    int r = std::min((w - 1) / 2 + (w % 2 == 0 ? 1 : 0), std::max(width, height));
    if (r <= 0) return;
    std::vector<uint8_t> tmp(channel.size());
    for (int pass = 0; pass < 3; ++pass) {
        blurBoxPass(channel, tmp, width, height, 1, width, r);
        blurBoxPass(tmp, channel, height, width, width, 1, r);
    }
}
