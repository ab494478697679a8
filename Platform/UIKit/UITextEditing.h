// Editing a UTF-8 text by ranges in UTF-16 units, as text fields and text views do
// for the keyboard and their delegates.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"

namespace UITextEditing {

// The length in UTF-16 units.
size_t length(std::string_view text);
// The range limited to the text (a start inside a surrogate pair moves to its start).
NSRange clampRange(std::string_view text, NSRange range);
// The text with the range replaced.
std::string replaceRange(std::string_view text, NSRange range, std::string_view replacement);
// Replaces the range and puts the caret after the replacement.
void applyEdit(std::string& text, NSRange& selection, NSRange range, std::string_view replacement);
// What the delete key removes: the selection, else the character before the caret
// (both units of a surrogate pair); an empty range at the start of the text.
NSRange rangeForDeleteBackward(std::string_view text, NSRange selection);

}  // namespace UITextEditing
