// What a card face tells its owner when it is tapped: its kind and its frame.
// The picture name and the card number are never filled.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class SPBaseCardinfo : public NSObject {
    QD_CLASS(SPBaseCardinfo, NSObject)
public:
    SPBaseCardinfo() = default;

    const CGRect& rect() const { return rect_; }
    void setRect(const CGRect& rect) { rect_ = rect; }
    const std::string& imageinfo() const { return imageinfo_; }
    void setImageinfo(std::string text) { imageinfo_ = std::move(text); }
    int32_t cartype() const { return cartype_; }
    void setCartype(int32_t type) { cartype_ = type; }
    const std::string& carnumber() const { return carnumber_; }
    void setCarnumber(std::string number) { carnumber_ = std::move(number); }

private:
    CGRect rect_{};
    std::string imageinfo_;
    int32_t cartype_ = 0;
    std::string carnumber_;
};
