/*
 * Registers a part's name and style for access by name. The factory sets both and links the next
 * step, which the inherited draw passes on to.
 */
#include "Platform/TableFramework/Style/PartStyle.h"

QD_REGISTER_CLASS(PartStyle, b) {
    b.property("name", &PartStyle::name, &PartStyle::setName);
    b.property("style", &PartStyle::style, &PartStyle::setStyle);
}

std::shared_ptr<PartStyle> PartStyle::styleWithNameStyle(std::string name, std::shared_ptr<Style> style,
                                                         std::shared_ptr<Style> next) {
    auto s = std::make_shared<PartStyle>();
    s->setName(std::move(name));
    s->setStyle(std::move(style));
    s->setNext(std::move(next));
    return s;
}
