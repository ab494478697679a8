// A named part of a styled view (such as "image"): its own style, which the owner
// draws where the part goes. The part draws nothing in the chain itself.
#pragma once

#include "Platform/TableFramework/Style/Style.h"

class PartStyle : public Style {
    QD_CLASS(PartStyle, Style)
public:
    PartStyle() = default;
    static std::shared_ptr<PartStyle> styleWithNameStyle(std::string name, std::shared_ptr<Style> style,
                                                         std::shared_ptr<Style> next = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Style>& style() const { return style_; }
    void setStyle(std::shared_ptr<Style> style) { style_ = std::move(style); }

private:
    std::string name_;
    std::shared_ptr<Style> style_;
};
