// Texts a person types to name one thing (a document's, card's or account's number), folded
// to what tells one from another, so that two typings of one number compare equal.
#pragma once

#include <string>
#include <string_view>

namespace FoldedText {

// The full-width forms of "!".."~" as their ASCII characters; left out: every character a
// person cannot see (blanks of every kind, the ideographic one too, line ends, controls,
// zero-width spaces, joiners, the soft hyphen and the other default-ignorable characters)
// and every hyphen or dash ("-", U+2010 and U+2011, the full-width one...); ASCII letters in
// capitals. Bytes that are not UTF-8 stay as they are.
std::string identifierText(std::string_view text);

}  // namespace FoldedText
