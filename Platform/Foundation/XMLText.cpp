/*
 * Swaps XML's special characters for entity references and back in one pass over the text, with no
 * other parsing.
 */
#include "Platform/Foundation/XMLText.h"

#include <array>
#include <utility>

namespace XMLText {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescaped(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kXMLEntities{
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        // Only an "&" can start an entity, and each known entity is compared at this position. A
        // match consumes its whole length, so replaced output is never scanned again; for example,
        // "&lt;b&gt;" gives "<b>".
        if (text[i] == '&')
            for (const auto& [entity, character] : kXMLEntities)
                if (text.substr(i, entity.size()) == entity) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
        // An "&" that matches no entity, as in "&#60;", is copied on its own, and scanning
        // continues at the next character.
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace XMLText
