// Geometry read from the platform's text forms: numbers separated by commas inside
// braces, blanks allowed around each ("{10,20}", "{ 1, 2, 3, 4 }"). Text that does not
// have that form (a missing number, a number that is not finite, another count of
// numbers) gives zeros; what follows the closing brace is not read.
//
// Kept out of UIGeometry.h so that adding these did not recompile every UI kit user.
#pragma once

#include <string_view>

#include "Platform/UIKit/UIGeometry.h"

// "{width, height}".
CGSize CGSizeFromString(std::string_view text);
// "{top, left, bottom, right}".
UIEdgeInsets UIEdgeInsetsFromString(std::string_view text);
