// Texts inside XML documents written and read by hand (no parser): the predefined
// entities of XML 1.0.
#pragma once

#include <string>
#include <string_view>

namespace XMLText {

// "&", "<", ">" and '"' as "&amp;", "&lt;", "&gt;" and "&quot;": what stands between
// two tags or inside a double-quoted attribute then reads back as the same text.
std::string escaped(std::string_view text);
// "&lt;", "&gt;", "&quot;", "&apos;" and "&amp;" as their characters, each read once
// ("&amp;lt;" gives "&lt;"); any other "&" stays as it is.
std::string unescaped(std::string_view text);

}  // namespace XMLText
