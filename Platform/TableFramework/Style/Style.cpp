/*
 * Base steps: draw, addToInsets and addToSize only forward to next_, and return the input
 * unchanged at the chain's end.
 */
#include "Platform/TableFramework/Style/Style.h"

#include "Platform/TableFramework/Style/PartStyle.h"

QD_REGISTER_CLASS(Style, b) { b.property("next", &Style::next, &Style::setNext); }

void Style::draw(StyleContext& context) { drawNext(context); }

UIEdgeInsets Style::addToInsets(UIEdgeInsets insets, const CGRect& frame) const {
    return next_ ? next_->addToInsets(insets, frame) : insets;
}

CGSize Style::addToSize(CGSize size, StyleContext& context) const {
    return next_ ? next_->addToSize(size, context) : size;
}

std::shared_ptr<Style> Style::firstStyleOfClass(Class cls) const {
    // Chains are short; a chain that loops back on itself is cut after many steps.
    const Style* s = this;
    // shared_from_this requires the style to be owned by a shared_ptr; the casts hand back a
    // non-const pointer from this const method.
    for (int steps = 0; s && steps < 1000; ++steps, s = s->next_.get())
        if (s->isKindOfClass(cls)) return std::const_pointer_cast<Style>(std::static_pointer_cast<const Style>(s->shared_from_this()));
    return nullptr;
}

std::shared_ptr<Style> Style::styleForPart(const std::string& name) const {
    const Style* s = this;
    // The first PartStyle with that name wins. Its style may itself be null, and nullptr is also
    // returned when there is no such part.
    for (int steps = 0; s && steps < 1000; ++steps, s = s->next_.get())
        if (auto* part = dynamic_cast<const PartStyle*>(s); part && part->name() == name) return part->style();
    return nullptr;
}
