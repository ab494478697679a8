/*
 * Keeps one run's range, attributes and metrics as given at construction; its font and run
 * delegate are looked up in the attributes on each call, under kCTFontAttributeName and
 * kCTRunDelegateAttributeName.
 */
#include "Platform/UIKit/CTRun.h"

#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/NSAttributedString.h"
#include "Platform/UIKit/UIFont.h"

QD_IMPLEMENT_CLASS(CTRun)

CTRun::CTRun(NSRange range, Dictionary attributes, double x, double width, double ascent, double descent, double leading)
    : range_(range), attributes_(std::move(attributes)), x_(x), width_(width), ascent_(ascent), descent_(descent),
      leading_(leading) {}

// Each pointer may be null; only the non-null ones are written.
double CTRun::typographicBounds(double* ascent, double* descent, double* leading) const {
    if (ascent) *ascent = ascent_;
    if (descent) *descent = descent_;
    if (leading) *leading = leading_;
    return width_;
}

std::shared_ptr<UIFont> CTRun::font() const { return attributes_.get(kCTFontAttributeName).objectAs<UIFont>(); }

std::shared_ptr<CTRunDelegate> CTRun::runDelegate() const {
    return attributes_.get(kCTRunDelegateAttributeName).objectAs<CTRunDelegate>();
}
