/*
 * Builds run delegates whose metrics are checked once at construction, so readers never get a
 * negative or non-finite value.
 */
#include "Platform/UIKit/CTRunDelegate.h"

#include <cmath>

QD_IMPLEMENT_CLASS(CTRunDelegate)

namespace {
// Example: -2, NaN or infinity become 0; 3.5 stays 3.5.
double metric(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

CTRunDelegate::CTRunDelegate(double ascent, double descent, double width, Value refCon)
    : ascent_(metric(ascent)), descent_(metric(descent)), width_(metric(width)), refCon_(std::move(refCon)) {}

std::shared_ptr<CTRunDelegate> CTRunDelegate::create(double ascent, double descent, double width, Value refCon) {
    return std::make_shared<CTRunDelegate>(ascent, descent, width, std::move(refCon));
}
