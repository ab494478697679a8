// Arbitrary JSON as a page document with templates and data: the document's
// "_templates" (or the document itself) expands its references, the expanded document
// is substituted in every location pass from its "data" member (or itself), and every
// string member is evaluated as a key-path text. Rewrites leave their input unchanged;
// a document without placeholders or references comes through a pass unchanged; and the
// result is finally made into objects.
#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSString+PageKit.h"
#include "PageFuzzSupport.h"

namespace {

// Whether any string in the value holds what a rewrite acts on.
bool holdsMarkers(const Value& value) {
    if (value.isString())
        return NSStringPageKit::isNeedSubstitutedValue(value.stringValue()) ||
               NSStringPageKit::isNeedSubstitutedTemplate(value.stringValue());
    if (auto& array = value.arrayPtr())
        for (const Value& element : *array)
            if (holdsMarkers(element)) return true;
    if (auto& dictionary = value.dictionaryPtr())
        for (const auto& [key, member] : *dictionary)
            if (holdsMarkers(member)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = pageFuzzDocument(data, size);
    if (!parsed) return 0;
    const Value& input = *parsed;
    const std::string before = JSON::write(input);
    const bool plain = !holdsMarkers(input);

    Value templates = input["_templates"];
    if (templates.isNil()) templates = input;
    Value pageData = input["data"];
    if (pageData.isNil()) pageData = input;

    Value expanded;
    if (auto& dictionary = input.dictionaryPtr())
        expanded = Value(NSDictionaryPageView::updateWithPageTemplateTemplateContexts(*dictionary, templates));
    else if (auto& array = input.arrayPtr())
        expanded = Value(NSArrayPageView::updateWithPageTemplateTemplateContexts(*array, templates));
    else
        return 0;
    if (plain) pageFuzzCheck(expanded == input);

    Value filled = expanded;
    for (std::string_view suffix : {"@initial", "@local", "", "@view", "@page"}) {
        if (auto& dictionary = filled.dictionaryPtr())
            filled = Value(NSDictionaryPageView::updateWithPageDataLocationSuffix(*dictionary, pageData, suffix));
        else if (auto& array = filled.arrayPtr())
            filled = Value(NSArrayPageView::updateWithPageDataLocationSuffix(*array, pageData, suffix));
    }
    if (plain) pageFuzzCheck(filled == input);

    if (auto& dictionary = pageData.dictionaryPtr())
        if (auto& members = input.dictionaryPtr())
            for (const auto& [key, member] : *members)
                if (member.isString()) (void)NSDictionaryPageView::getValueForKeyPath(*dictionary, member.stringValue());

    if (auto& dictionary = filled.dictionaryPtr()) (void)NSDictionaryPageView::toObject(*dictionary);
    else if (auto& array = filled.arrayPtr()) (void)NSArrayPageView::toObjectArray(*array);
    pageFuzzCheck(JSON::write(input) == before);
    return 0;
}
