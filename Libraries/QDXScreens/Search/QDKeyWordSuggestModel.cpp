/*
 * Builds the suggestion address from the configured base URL and the escaped keyword, and sends it
 * through the plain-document base. A good answer then replaces keywordResult with the pairs that
 * suggestionsOfAnswer parses.
 */
#include "QDKeyWordSuggestModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDKeyWordSuggestModel, b) {
    b.property("keyword", &QDKeyWordSuggestModel::keyword, &QDKeyWordSuggestModel::setKeyword);
}

namespace {

// A value of a suggestion pair as text: a text as it is, anything else as "%@" prints it.
std::string suggestionText(const Value& value) { return value.isString() ? value.stringValue() : value.description(); }

}  // namespace

void QDKeyWordSuggestModel::loadMore(unsigned, bool) {
    // Reserved characters are escaped too, so a keyword holding "&" or "=" stays inside the q
    // parameter instead of splitting the query.
    const std::string escaped =
        NSString::stringByAddingPercentEscapes(keyword_, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
    sendPlainRequest(
        NSString::stringWithFormat(kAddressFormat, Configuration::stringForKeyPath(kBaseURLKeyPath), escaped));
}

bool QDKeyWordSuggestModel::readAnswer(const std::string& body) {
    auto suggestions = suggestionsOfAnswer(body);
    // A failed parse returns before the move, leaving the previous suggestions in place.
    if (!suggestions) return false;
    keywordResult_ = std::move(*suggestions);
    return true;
}

std::optional<std::vector<QDKeyWordSuggestModel::Suggestion>> QDKeyWordSuggestModel::suggestionsOfAnswer(
    const std::string& body) {
    auto answer = JSON::parse(body);
    if (!answer || !answer->isDictionary()) return std::nullopt;
    Value result = (*answer)["result"];
    if (!result.isArray()) return std::nullopt;
    std::vector<Suggestion> suggestions;
    for (const Value& entry : *result.arrayPtr()) {
        // Values after the first two are ignored. Example: ["shoes", 120, "x"] gives the pair
        // ("shoes", "120").
        if (!entry.isArray() || entry.arrayPtr()->size() < 2) continue;
        const auto& pair = *entry.arrayPtr();
        suggestions.emplace_back(suggestionText(pair[0]), suggestionText(pair[1]));
    }
    // A "result" array with no usable entries yields an empty list. That still counts as a read
    // answer and clears the suggestions.
    return suggestions;
}
