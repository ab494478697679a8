/*
 * Copies a transition: first the base animation fields through copyInto, then its type, subtype
 * and progress range.
 */
#include "Platform/QuartzCore/CATransition.h"

QD_IMPLEMENT_CLASS(CATransition)

std::shared_ptr<CAAnimation> CATransition::copy() const {
    auto a = std::make_shared<CATransition>();
    copyInto(*a);
    a->type_ = type_;
    a->subtype_ = subtype_;
    a->startProgress_ = startProgress_;
    a->endProgress_ = endProgress_;
    return a;
}
