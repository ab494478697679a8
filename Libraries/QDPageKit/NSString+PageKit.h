// Text analysis of the template language that page documents are written in.
//
// A placeholder (a "part") runs from "{$" to the first "$}" after it. Its body is either
//   - a value: a key path with an optional location suffix ("items[2]$$title@local"): key
//     path components are separated by "$$", a component "name[3]" indexes an array, and
//     everything from the first "@" on is the suffix; or
//   - a function: "name(target, arg, ...)": the target is a value body, the other
//     arguments are literal texts; the function name compares in lower case.
// A template reference is a whole string "{#key$$path(arg, ...)#}" naming a member of the
// document's templates, with optional arguments. Inside a template body "[#n]" stands for
// the number of earlier expansions of the same reference and "$#k" for its argument k.
//
// Functions: "url_encode" (UTF-8 bytes of everything but ASCII letters, digits and
// "-._~" as "%XX"), "url_json_safe_encode" (every '"' escaped with a backslash, then
// url_encode) and "qd_cdn_image_url" (an image of the image CDN resized to
// "_<W>x<H>.jpg"); other names leave the value as it is.
//
// The image CDN is known by the host's domain suffixes, the configuration's
// "pageKit.imageCDNDomainSuffixes".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Runtime/Value.h"

namespace NSStringPageKit {

// YES when the text is at least 4 characters long and holds a "{$" with a "$}" after it.
bool isNeedSubstitutedValue(std::string_view text);
// The placeholders of the text, left to right (a scan resumes behind each "$}").
std::vector<std::string> getAllNeedSubstitutedParts(std::string_view text);
// Where those placeholders are: offset and length of each, left to right.
std::vector<std::pair<size_t, size_t>> needSubstitutedPartRanges(std::string_view text);
// YES when the part ends with the suffix followed by "$}" and is long enough to hold
// "{$", the suffix and "$}".
bool hasLocationSuffix(std::string_view part, std::string_view suffix);
// The body without "{$" and "$}", cut at its first "@", split at "$$".
std::vector<std::string> valueKeyPathComponents(std::string_view part);
// YES when the component holds a "[" and a later "]".
bool isArrayKeyComponent(std::string_view component);
// The name before the "[" and the integer that begins the text after it (0 when none).
void splitArrayKeyComponentKeyIndex(std::string_view component, std::string& key, int64_t& index);

// YES when the part holds a "(" (not as its first character) and a ")" after it.
bool isNeedEvaluatedValue(std::string_view part);
// The function name, lower-cased.
std::string evaluatedMethod(std::string_view part);
// "{$" + the first argument + "$}".
std::string evaluatedTarget(std::string_view part);
// The arguments after the first; none when there are fewer than two.
std::vector<std::string> evaluatedArguments(std::string_view part);
// The value after applying the named function with its literal arguments.
std::string evaluatedWithMethodArguments(std::string_view value, std::string_view method,
                                         const std::vector<std::string>& arguments);

// YES when the whole text is a template reference "{#...#}".
bool isNeedSubstitutedTemplate(std::string_view text);
// The key path of a reference, its argument list cut off.
std::vector<std::string> templateKeyPathComponents(std::string_view reference);
// The text between the first "(" and the first ")", split at "," and trimmed; nullopt
// when there is no "(" before a ")".
std::optional<std::vector<std::string>> templateArguments(std::string_view text);
// The template body the reference names in the templates object, or nil.
Value getTemplate(std::string_view reference, const Value& templates);
// Every "[#n]" replaced by "[" + count + "]".
std::string replaceArrayIndexCounterWithTemplateCount(std::string_view text, int64_t count);
// "$#" + k replaced by argument k at every occurrence, the lowest k first ("$#1" also
// matches the start of "$#10"). The arguments' own texts are not searched again.
std::string replaceWithTemplateArguments(std::string_view text, const std::vector<std::string>& arguments);

// YES when the text read as a URL has a host that ends with a domain suffix of the image CDN.
bool isQuendaCDNImageURL(std::string_view text);
// The URL without its size suffix: from the first ".jpg_" on replaced by ".jpg", else
// from the first ".png_" on by ".png"; unchanged otherwise.
std::string removeQuendaImageURLSizeSuffix(std::string_view text);

}  // namespace NSStringPageKit
