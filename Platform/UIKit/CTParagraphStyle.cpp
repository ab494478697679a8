/*
 * Two paragraph styles are equal when their alignment and line break mode both match.
 */
#include "Platform/UIKit/CTParagraphStyle.h"

QD_IMPLEMENT_CLASS(CTParagraphStyle)

bool CTParagraphStyle::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto o = std::dynamic_pointer_cast<CTParagraphStyle>(other);
    return o && o->alignment_ == alignment_ && o->lineBreakMode_ == lineBreakMode_;
}
