/*
 * Loads a page document and turns it into pages in two phases. requestDidFinishLoad hands the
 * answer to a background parse, which filters, expands, fills and size-checks the content and
 * returns a closure; that closure installs the result only if its generation is still current. The
 * static readers keep only orientation keys and page-class members and look for a data URL. When a
 * data URL is found the filled content is kept for later; otherwise portrait and landscape pages
 * are built at once. Item objects come from local data through each page's item template.
 */
#include "Libraries/QDPageKit/QDPageModel.h"

#include <cstdio>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSString+PageKit.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"

// Registers four members as named properties, so they can be read and set by key.
QD_REGISTER_CLASS(QDPageModel, b) {
    b.property("pageURL", &QDPageModel::pageURL, &QDPageModel::setPageURL);
    b.property("pageExpirationAge", &QDPageModel::pageExpirationAge, &QDPageModel::setPageExpirationAge);
    b.property("pageRequestCachePolicy", &QDPageModel::pageRequestCachePolicy, &QDPageModel::setPageRequestCachePolicy);
    b.property("pageDataURL", &QDPageModel::pageDataURL, &QDPageModel::setPageDataURL);
}

namespace {

// Tries a strict parse first. A failure or nil result gets a second try after dropping control
// characters (below 0x20, and 0x7f), such as a raw tab or newline inside a string, which strict
// JSON rejects. If both tries fail the result is nil.
Value pageModelParseLenientJSON(const std::string& text) {
    if (auto parsed = JSON::parse(text); parsed.ok() && !parsed.value().isNil()) return parsed.value();
    std::string cleaned;
    cleaned.reserve(text.size());
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f) cleaned.push_back(char(c));
    if (auto parsed = JSON::parse(cleaned); parsed.ok()) return parsed.value();
    return Value();
}

// A key counts only if a class of that name is registered and derives from QDPage; any other key
// is dropped from the content.
bool isPageClassName(std::string_view name) {
    Class cls = NSClassFromString(name);
    return cls && cls->isSubclassOfClass(QDPage::staticClass());
}

// A non-string value gives an empty string, which callers treat as no URL.
std::string pageModelNonEmptyText(const Value& value) {
    auto text = value.stringPtr();
    return text ? *text : std::string();
}

// The "_dataURL" inside an orientation member's one class object.
std::string pageModelOrientationDataURL(const Dictionary& content, std::string_view key) {
    // A member that is not a dictionary, or that holds zero entries or several, gives no URL.
    auto member = content.get(key);
    auto& object = member.dictionaryPtr();
    if (!object || object->size() != 1) return {};
    return pageModelNonEmptyText(object->entries().front().second["_dataURL"]);
}

// How many values the content holds once its template references are expanded, counted
// without expanding them; stops counting past the limit.
size_t pageModelValuesOnceExpanded(const Value& value, const Value& templates, size_t depth = 0) {
    // The result is capped at one past the document limit, so counting can stop early without
    // expanding a template-heavy document. Structure nested beyond the nesting limit gets the same
    // over-limit answer.
    constexpr size_t kBeyond = QDPageParsing::kMaxDocumentValues + 1;
    if (depth > QDPageParsing::kMaxNesting) return kBeyond;
    size_t count = 1;
    // A template reference counts as the value it resolves to, which replaces the 1 counted for
    // the reference itself; that resolved value is walked with nil templates.
    if (auto text = value.stringPtr(); text && NSStringPageKit::isNeedSubstitutedTemplate(*text)) {
        count = pageModelValuesOnceExpanded(NSStringPageKit::getTemplate(*text, templates), Value(), depth + 1);
    } else if (auto& array = value.arrayPtr()) {
        for (const auto& entry : *array) {
            count += pageModelValuesOnceExpanded(entry, templates, depth + 1);
            // Checking after each child ends the loop early. If the limit were 100, the first
            // child that brings the count to 101 returns 101 at once.
            if (count >= kBeyond) return kBeyond;
        }
    } else if (auto& dictionary = value.dictionaryPtr()) {
        for (const auto& [key, member] : *dictionary) {
            count += pageModelValuesOnceExpanded(member, templates, depth + 1);
            if (count >= kBeyond) return kBeyond;
        }
    }
    // Clamps the template branch, whose count is not checked inside the loops, to the same bound.
    return std::min(count, kBeyond);
}

// Keeps the built object only if it is a QDPage; anything else becomes nullptr, which the builders
// treat as a failed page.
std::shared_ptr<QDPage> pageModelMakePage(const Dictionary& classObject) {
    return std::dynamic_pointer_cast<QDPage>(NSDictionaryPageView::toObject(classObject));
}

}  // namespace

// Reads _initialData from the page URL's query. Only a string value is parsed, leniently, into the
// data that is later filled in under the @initial suffix.
std::shared_ptr<QDPageModel> QDPageModel::initWithPageURLPageExpirationAge(std::string pageURL, double age) {
    auto model = std::make_shared<QDPageModel>();
    model->pageURL_ = std::move(pageURL);
    model->pageExpirationAge_ = age;
    const Value initialData = QDPageParsing::pageQueryDictionary(model->pageURL_).get("_initialData");
    if (auto text = initialData.stringPtr()) model->pageInitialData_ = pageModelParseLenientJSON(*text);
    return model;
}

std::shared_ptr<QDPage> QDPageModel::page() const {
    // Prefers the page of the root orientation, then portrait, then landscape. A landscape root
    // with only a portrait page returns portrait; the result is null only when neither page is
    // built.
    auto chosen = QDOrientation::rootOrientationIsLandscape() ? landscapePage_ : portraitPage_;
    if (!chosen) chosen = portraitPage_;
    if (!chosen) chosen = landscapePage_;
    return chosen;
}

void QDPageModel::clearPages() {
    portraitPage_ = nullptr;
    landscapePage_ = nullptr;
}

// A load already running is cancelled first. The cache policy is stored so that pages built later
// carry it, and the send's result records whether the answer came from cache.
void QDPageModel::loadMore(unsigned cachePolicy, bool) {
    if (isLoading()) cancel();
    pageRequestCachePolicy_ = cachePolicy;
    setLoadedFromCache(QDPageParsing::sendRawDataRequest(pageURL_, requestDelegate(), cachePolicy, pageExpirationAge_));
}

bool QDPageModel::isOutdated() const { return QDPageParsing::isOutdated(*this, pageExpirationAge_); }

Dictionary QDPageModel::getValidPageContent(const Dictionary& content) {
    Dictionary valid;
    for (const auto& [key, value] : content)
        if (key == kPortraitKey || key == kLandscapeKey || isPageClassName(key)) valid.set(key, value);
    return valid;
}

// Returns the first match in the dictionary's iteration order, so a document with two page-class
// members uses only one of them.
std::optional<std::pair<std::string, Value>> QDPageModel::getClassPageContent(const Dictionary& content) {
    for (const auto& [key, value] : content)
        if (isPageClassName(key)) return std::pair{key, value};
    return std::nullopt;
}

// Looks for a data URL in this order: the top-level _dataURL, the portrait class object, the
// landscape one, then the first page-class member. The first non-empty string wins.
std::string QDPageModel::getPageDataURL(const Dictionary& content) {
    if (auto url = pageModelNonEmptyText(content.get("_dataURL")); !url.empty()) return url;
    if (auto url = pageModelOrientationDataURL(content, kPortraitKey); !url.empty()) return url;
    if (auto url = pageModelOrientationDataURL(content, kLandscapeKey); !url.empty()) return url;
    if (auto member = getClassPageContent(content)) return pageModelNonEmptyText(member->second["_dataURL"]);
    return {};
}

QDPageModel::BuiltPages QDPageModel::parsePagesWithRawPageContent(const Dictionary& content) const {
    BuiltPages pages;
    auto valid = getValidPageContent(content);
    // Orientation keys take precedence: if either is present, a top-level page-class member is
    // ignored. An orientation whose value is not a dictionary stays untried (nullopt), which
    // failed() does not count as a failure.
    if (valid.contains(kPortraitKey) || valid.contains(kLandscapeKey)) {
        const Value portrait = valid.get(kPortraitKey), landscape = valid.get(kLandscapeKey);
        if (auto& object = portrait.dictionaryPtr()) pages.portrait = pageModelMakePage(*object);
        if (auto& object = landscape.dictionaryPtr()) pages.landscape = pageModelMakePage(*object);
    } else if (auto member = getClassPageContent(valid)) {
        pages.portrait = pageModelMakePage(Dictionary{{member->first, member->second}});
    }
    // Only pages that were built get the model's cache policy and expiration age; a nullptr entry
    // stays as it is and keeps marking the failure.
    for (auto* built : {&pages.portrait, &pages.landscape}) {
        if (!*built || !**built) continue;
        (**built)->setPageRequestCachePolicy(pageRequestCachePolicy_);
        (**built)->setPageExpirationAge(pageExpirationAge_);
    }
    return pages;
}

// An orientation that was not tried also keeps its current page.
bool QDPageModel::parsePagesWithPageContent(const Dictionary& content) {
    auto pages = parsePagesWithRawPageContent(content);
    if (pages.portrait && *pages.portrait) portraitPage_ = *pages.portrait;
    if (pages.landscape && *pages.landscape) landscapePage_ = *pages.landscape;
    return pages.failed();
}

// The list is cleared for each page that has a dictionary item template, before its key paths are
// checked. With both pages present, the landscape page's objects replace the portrait ones, and a
// page without usable key paths or data leaves the list empty.
void QDPageModel::scrapItemObjectsFromPageData(const Value& data) {
    auto* dictionary = data.dictionaryPtr().get();
    for (const auto& page : {portraitPage_, landscapePage_}) {
        if (!page || !page->itemObjectTemplate().isDictionary()) continue;
        itemObjectList_.clear();
        auto keyPaths = page->extraInfo()["_item_objects_data_key_paths"];
        if (!keyPaths.isArray() || !dictionary) continue;
        const auto& objectTemplate = *page->itemObjectTemplate().dictionaryPtr();
        for (size_t i = 0; i < keyPaths.count(); ++i) {
            const Value keyPathValue = keyPaths[i];
            auto keyPath = keyPathValue.stringPtr();
            if (!keyPath) continue;
            auto list = NSDictionaryPageView::getValueForKeyPath(*dictionary, *keyPath);
            if (!list.isArray()) continue;
            for (size_t j = 0; j < list.count(); ++j) {
                // Each array element fills a copy of the template, and an element that gives no
                // object is skipped. Key paths that are not strings, and values that are not
                // arrays, are ignored.
                auto filled = NSDictionaryPageView::updateWithPageDataLocationSuffix(objectTemplate, list[j]);
                if (auto object = NSDictionaryPageView::toObject(filled)) itemObjectList_.push_back(object);
            }
        }
    }
}

void QDPageModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    // A generation is taken here and checked again before the result is installed. keep holds the
    // model alive until the returned closure runs.
    auto generation = generation_.next();
    auto keep = self<QDPageModel>();
    QDPageParsing::parseInBackground(
        [keep, request, generation] { return keep->handleRequestDidFinishLoadInBackground(request, generation); });
}

std::function<void()> QDPageModel::handleRequestDidFinishLoadInBackground(const std::shared_ptr<URLRequest>& request,
                                                                         unsigned generation) {
    auto keep = self<QDPageModel>();
    // The failure path removes the cache entry at once. The closure it returns reports QDPageError
    // only if the generation still matches.
    auto fail = [&]() -> std::function<void()> {
        QDPageParsing::removeCachedURL(request->cacheKey());
        auto error = QDPageParsing::pageKitError("QDPageError");
        return [keep, request, error, generation] {
            if (keep->generation_.isCurrent(generation)) keep->callRequestDidFailLoadWithObjects(request, error);
        };
    };
    auto document = QDPageParsing::parseJSONAnswer(request);
    if (!document || !document->isDictionary()) return fail();
    const auto& raw = *document->dictionaryPtr();
    Record record;
    auto content = getValidPageContent(raw);
    if (auto templates = raw.get("_templates"); !templates.isNil()) {
        // Counting before expanding refuses a document whose templates would grow it past the
        // value limit without paying for the expansion. The logged path has its query cut off.
        if (pageModelValuesOnceExpanded(Value(content), templates) > QDPageParsing::kMaxDocumentValues) {
            std::fprintf(stderr, "Page kit: %s refused: more than %zu values once its templates are expanded\n",
                         request->urlPath().substr(0, request->urlPath().find('?')).c_str(), QDPageParsing::kMaxDocumentValues);
            return fail();
        }
        content = NSDictionaryPageView::updateWithPageTemplateTemplateContexts(content, templates);
    }
    // Initial data is filled in before local data, each under its own suffix.
    if (!pageInitialData_.isNil())
        content = NSDictionaryPageView::updateWithPageDataLocationSuffix(content, pageInitialData_, "@initial");
    auto localData = raw.get("_local_data");
    if (!localData.isNil()) content = NSDictionaryPageView::updateWithPageDataLocationSuffix(content, localData, "@local");
    // Templates can make a small document large: the filled content is held to the same limits.
    if (auto reason = QDPageParsing::documentBeyondLimits(Value(content)); !reason.empty()) {
        std::fprintf(stderr, "Page kit: %s refused once filled: %s\n", request->urlPath().substr(0, request->urlPath().find('?')).c_str(), reason.c_str());
        return fail();
    }
    // The filled content is searched first, then the raw document. A top-level _dataURL is dropped
    // by getValidPageContent, so it is found only in the second lookup.
    record.dataURL = getPageDataURL(content);
    if (record.dataURL.empty()) record.dataURL = getPageDataURL(raw);
    // With a data URL the content is kept unbuilt. Otherwise pages are built now, and any
    // orientation that gave no page fails the whole load.
    if (!record.dataURL.empty()) {
        record.content = Value(std::move(content));
    } else {
        record.pages = parsePagesWithRawPageContent(content);
        if (record.pages.failed()) return fail();
    }
    record.localData = localData;
    // The record is moved into the closure, and the model's fields stay untouched until the
    // closure runs and the generation check passes.
    return [keep, request, generation, record = std::move(record)]() mutable {
        if (keep->generation_.isCurrent(generation)) keep->callSuperRequestDidFinishLoad(request, std::move(record));
    };
}

// Every field is replaced from the record. An orientation missing from the record becomes null,
// and a data-URL document clears both pages. Item objects are rebuilt only when local data is
// present, before the base class finishes the load.
void QDPageModel::callSuperRequestDidFinishLoad(const std::shared_ptr<URLRequest>& request, Record record) {
    pageDataURL_ = record.dataURL;
    pageContent_ = record.content;
    portraitPage_ = record.pages.portrait.value_or(nullptr);
    landscapePage_ = record.pages.landscape.value_or(nullptr);
    if (!record.localData.isNil()) scrapItemObjectsFromPageData(record.localData);
    QDURLRequestModel::requestDidFinishLoad(request);
}

void QDPageModel::callRequestDidFailLoadWithObjects(const std::shared_ptr<URLRequest>& request,
                                                    const std::shared_ptr<NSError>& error) {
    QDURLRequestModel::requestDidFailLoadWithError(request, error);
}
