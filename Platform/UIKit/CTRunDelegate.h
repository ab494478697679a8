// Reserves room in a text for something drawn by the caller (an inline image): the
// characters that carry it measure with the delegate's ascent, descent and width
// instead of their font's.
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class CTRunDelegate : public NSObject {
    QD_CLASS(CTRunDelegate, NSObject)
public:
    CTRunDelegate() = default;
    CTRunDelegate(double ascent, double descent, double width, Value refCon = {});
    static std::shared_ptr<CTRunDelegate> create(double ascent, double descent, double width, Value refCon = {});

    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double width() const { return width_; }
    // What the caller attached (it finds its image by it).
    const Value& refCon() const { return refCon_; }

private:
    double ascent_ = 0, descent_ = 0, width_ = 0;
    Value refCon_;
};
