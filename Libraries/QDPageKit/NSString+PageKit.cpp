/*
 * Parses the text notations of page documents: "{$path$}" data placeholders (with an optional
 * "@suffix" and a function call "method(path, args)"), "{#path(args)#}" template references,
 * "$$"-separated key paths with "[i]" indexes, and the "[#n]" and "$#k" template markers. The
 * dictionary code finds placeholders with needSubstitutedPartRanges and splits them with
 * valueKeyPathComponents or the evaluated helpers. It applies functions with
 * evaluatedWithMethodArguments, locates templates with getTemplate and fills them with the two
 * replace functions. Everything here is pure text work except the CDN host check, which reads its
 * domain suffixes from configuration.
 */
#include "Libraries/QDPageKit/NSString+PageKit.h"

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"

namespace {

constexpr std::string_view kPartOpen = "{$";
constexpr std::string_view kPartClose = "$}";
constexpr std::string_view kKeyPathSeparator = "$$";
constexpr std::string_view kTemplateOpen = "{#";
constexpr std::string_view kTemplateClose = "#}";

// The part without "{$" and "$}" (as much of them as it has).
std::string_view partBody(std::string_view part) {
    // Missing delimiters are tolerated, so a bare key path passes through unchanged.
    if (part.starts_with(kPartOpen)) part.remove_prefix(kPartOpen.size());
    if (part.ends_with(kPartClose)) part.remove_suffix(kPartClose.size());
    return part;
}

std::string urlEncodedPageValue(std::string_view value) {
    return NSString::stringByAddingPercentEscapes(value, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

std::string cdnResizedImageURL(std::string_view url, const std::vector<std::string>& arguments) {
    // Only configured CDN URLs with a non-empty width and height are rewritten.
    // "img/a.jpg_100x100.jpg" with arguments 200 and 300 gives "img/a.jpg_200x300.jpg"; anything
    // else returns the URL as it is.
    if (!NSStringPageKit::isQuendaCDNImageURL(url) || arguments.size() < 2 || arguments[0].empty() ||
        arguments[1].empty())
        return std::string(url);
    return NSStringPageKit::removeQuendaImageURLSizeSuffix(url) + "_" + arguments[0] + "x" + arguments[1] + ".jpg";
}

}  // namespace

namespace NSStringPageKit {

bool isNeedSubstitutedValue(std::string_view text) {
    // Four characters, as in "{$$}", is the shortest match. The close is searched for only after
    // the open, so "$}{$" does not count.
    if (text.size() < 4) return false;
    const size_t open = text.find(kPartOpen);
    return open != std::string_view::npos && text.find(kPartClose, open + kPartOpen.size()) != std::string_view::npos;
}

std::vector<std::pair<size_t, size_t>> needSubstitutedPartRanges(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t from = 0;
    while (true) {
        const size_t open = text.find(kPartOpen, from);
        if (open == std::string_view::npos) break;
        const size_t close = text.find(kPartClose, open + kPartOpen.size());
        if (close == std::string_view::npos) break;
        // Each range is an (offset, length) pair covering both delimiters, and the scan resumes
        // after the close. "{$a$}{$b$}" gives (0,5) and (5,5); a "{$" without a later "$}" ends
        // the scan.
        ranges.emplace_back(open, close + kPartClose.size() - open);
        from = close + kPartClose.size();
    }
    return ranges;
}

std::vector<std::string> getAllNeedSubstitutedParts(std::string_view text) {
    std::vector<std::string> parts;
    for (auto [offset, length] : needSubstitutedPartRanges(text)) parts.emplace_back(text.substr(offset, length));
    return parts;
}

bool hasLocationSuffix(std::string_view part, std::string_view suffix) {
    // The part needs room for both delimiters plus the suffix and must end in "$}". "{$a@local$}"
    // matches "@local"; "{$a$}@local" does not.
    if (part.size() < kPartOpen.size() + suffix.size() + kPartClose.size()) return false;
    if (!part.ends_with(kPartClose)) return false;
    part.remove_suffix(kPartClose.size());
    return part.ends_with(suffix);
}

std::vector<std::string> valueKeyPathComponents(std::string_view part) {
    std::string_view body = partBody(part);
    // Everything from the first "@" on is cut off before splitting on "$$", so
    // "{$user$$name@local$}" gives user and name.
    body = body.substr(0, body.find('@'));
    return NSString::componentsSeparatedByString(body, kKeyPathSeparator);
}

bool isArrayKeyComponent(std::string_view component) {
    const size_t open = component.find('[');
    // The brackets must come in order, so "a]b[" is not an array component.
    return open != std::string_view::npos && component.find(']', open + 1) != std::string_view::npos;
}

void splitArrayKeyComponentKeyIndex(std::string_view component, std::string& key, int64_t& index) {
    const size_t open = component.find('[');
    key = std::string(component.substr(0, open));
    // With no "[", the key is the whole component and the index is 0; otherwise the index is the
    // integer read from just after "[".
    index = open == std::string_view::npos ? 0 : text::leadingInteger(component.substr(open + 1));
}

bool isNeedEvaluatedValue(std::string_view part) {
    const size_t open = part.find('(');
    // The test runs on the whole part, delimiters included, and needs a "(" after the start with a
    // ")" somewhere after it.
    return open != std::string_view::npos && open > 0 && part.find(')', open + 1) != std::string_view::npos;
}

std::string evaluatedMethod(std::string_view part) {
    std::string_view body = partBody(part);
    // The method name is lowercased, and evaluatedWithMethodArguments lowercases again before
    // matching.
    return NSString::lowercaseString(body.substr(0, body.find('(')));
}

std::string evaluatedTarget(std::string_view part) {
    auto arguments = templateArguments(part);
    std::string target(kPartOpen);
    // With empty parentheses the target is "{$$}", an empty path.
    if (arguments && !arguments->empty()) target += arguments->front();
    target += kPartClose;
    return target;
}

std::vector<std::string> evaluatedArguments(std::string_view part) {
    auto arguments = templateArguments(part);
    // The first argument is the target, so the method's own arguments begin at the second.
    // "qd_cdn_image_url(img, 200, 300)" gives 200 and 300.
    if (!arguments || arguments->size() < 2) return {};
    return std::vector<std::string>(arguments->begin() + 1, arguments->end());
}

std::string evaluatedWithMethodArguments(std::string_view value, std::string_view method,
                                         const std::vector<std::string>& arguments) {
    // Empty values and empty method names pass through unchanged, and so does any method name not
    // matched below.
    if (value.empty() || method.empty()) return std::string(value);
    const std::string name = NSString::lowercaseString(method);
    if (name == "url_encode") return urlEncodedPageValue(value);
    if (name == "url_json_safe_encode")
        return urlEncodedPageValue(NSString::stringByReplacingOccurrencesOfString(value, "\"", "\\\""));
    if (name == "qd_cdn_image_url") return cdnResizedImageURL(value, arguments);
    return std::string(value);
}

bool isNeedSubstitutedTemplate(std::string_view text) {
    // Only a whole string wrapped in "{#" and "#}" is a reference; "{##}" is the shortest.
    return text.size() >= 4 && text.starts_with(kTemplateOpen) && text.ends_with(kTemplateClose);
}

std::vector<std::string> templateKeyPathComponents(std::string_view reference) {
    std::string_view body = reference;
    if (body.starts_with(kTemplateOpen)) body.remove_prefix(kTemplateOpen.size());
    if (body.ends_with(kTemplateClose)) body.remove_suffix(kTemplateClose.size());
    // The arguments are not part of the template path, so "{#cells$$row(a)#}" looks up cells and
    // then row.
    return NSString::componentsSeparatedByString(body.substr(0, body.find('(')), kKeyPathSeparator);
}

std::optional<std::vector<std::string>> templateArguments(std::string_view text) {
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    // The first "(" and the first ")" bound the list. A missing bracket, or a ")" before the "(",
    // means the text has no argument list.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    std::vector<std::string> arguments =
        NSString::componentsSeparatedByString(text.substr(open + 1, close - open - 1), ",");
    for (auto& argument : arguments) argument = NSString::stringByTrimmingWhitespaceAndNewlines(argument);
    return arguments;
}

Value getTemplate(std::string_view reference, const Value& templates) {
    return NSDictionaryPageView::valueAtKeyPathComponents(templates, templateKeyPathComponents(reference));
}

std::string replaceArrayIndexCounterWithTemplateCount(std::string_view text, int64_t count) {
    // Every "[#n]" becomes the count in brackets; with count 2, "items[#n]" becomes "items[2]".
    return NSString::stringByReplacingOccurrencesOfString(text, "[#n]", "[" + std::to_string(count) + "]");
}

std::string replaceWithTemplateArguments(std::string_view text, const std::vector<std::string>& arguments) {
    // One pass over the text: an argument that itself holds markers cannot multiply the text.
    std::vector<std::string> markers;
    markers.reserve(arguments.size());
    for (size_t k = 0; k < arguments.size(); ++k) markers.push_back("$#" + std::to_string(k));
    std::string out;
    size_t from = 0;
    // Each "$#" found is checked against the markers from $#0 upward, and the first prefix match
    // is replaced. With arguments a and b, "x$#1y$#5" gives "xby$#5".
    for (size_t at = text.find("$#"); at != std::string_view::npos; at = text.find("$#", from)) {
        out.append(text.substr(from, at - from));
        from = at + 2;
        size_t k = 0;
        while (k < markers.size() && !text.substr(at).starts_with(markers[k])) ++k;
        if (k < markers.size()) {
            out.append(arguments[k]);
            from = at + markers[k].size();
        } else {
            // A "$#" that matches no marker is kept, and the digits after it are copied with the
            // following text.
            out.append("$#");
        }
    }
    out.append(text.substr(from));
    return out;
}

bool isQuendaCDNImageURL(std::string_view text) {
    auto url = NSURL::URLWithString(text);
    // Text that does not parse as a URL, or a URL without a host, is not a CDN URL.
    if (!url || url->host().empty()) return false;
    const std::string host = NSString::lowercaseString(url->host());
    // The host is compared case-insensitively against each non-empty configured suffix. A missing
    // or non-array setting matches nothing.
    const Value suffixes = Configuration::valueForKeyPath("pageKit.imageCDNDomainSuffixes");
    if (auto& list = suffixes.arrayPtr())
        for (const Value& suffix : *list)
            if (suffix.isString() && !suffix.stringValue().empty() &&
                host.ends_with(NSString::lowercaseString(suffix.stringValue())))
                return true;
    return false;
}

std::string removeQuendaImageURLSizeSuffix(std::string_view text) {
    // The first ".jpg_" (or, failing that, ".png_") marks a size suffix, so "a.png_100x100.jpg"
    // becomes "a.png". A URL without one is returned whole.
    for (std::string_view extension : {std::string_view(".jpg"), std::string_view(".png")}) {
        const size_t at = text.find(std::string(extension) + "_");
        if (at != std::string_view::npos) return std::string(text.substr(0, at)) + std::string(extension);
    }
    return std::string(text);
}

}  // namespace NSStringPageKit
