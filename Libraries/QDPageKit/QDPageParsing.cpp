#include "Libraries/QDPageKit/QDPageParsing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Libraries/QDPageKit/QDImageLayout.h"
#include "Libraries/QDPageKit/QDLabelItem.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDMultiImageButtonsRow.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDRegaloTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/UIKit/ShrinkToFit.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

namespace QDPageParsing {

Dictionary pageQueryDictionary(std::string_view url) {
    Dictionary params;
    auto question = url.find('?');
    if (question == std::string_view::npos) return params;
    auto query = url.substr(question + 1);
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find_first_of("&;", start);
        if (end == std::string_view::npos) end = query.size();
        auto pair = query.substr(start, end - start);
        start = end + 1;
        auto equals = pair.find('=');
        if (equals == std::string_view::npos || equals + 1 == pair.size()) continue;
        auto name = NSString::stringByReplacingPercentEscapesUsingEncoding(pair.substr(0, equals), NSUTF8StringEncoding);
        auto value = NSString::stringByReplacingPercentEscapesUsingEncoding(pair.substr(equals + 1), NSUTF8StringEncoding);
        if (name && value) params.set(*name, *value);
    }
    return params;
}

namespace {

// The budget reads a value the way the page object or view it sets will hold it: through the
// runtime's conversion of a value set by name to the property's own type (PropertyTraits), the
// one the object's property applies, so that what the budget lets in is what gets drawn. A
// count beyond the range of its integer property does not fit it (the conversion would wrap
// 4294967297 lines to 1): the document is unreadable.
template <class T>
std::optional<T> pagePropertyReading(const Value& given) {
    return PropertyTraits<T>::fromValue(given);
}
template <class T>
bool pageCountFits(const Value& given) {
    if constexpr (std::is_integral_v<T>) {
        if (!readsAsNumber(given)) return true;  // sets nothing
        const double asked = given.doubleValue();
        return asked >= double(std::numeric_limits<T>::min()) && asked <= double(std::numeric_limits<T>::max());
    } else {
        return true;
    }
}

// The types of the counts a document sets, as their properties declare them.
using StyleLineCount = decltype(std::declval<const TextStyle&>().numberOfLines());
using LabelLineCount = decltype(std::declval<const UILabel&>().numberOfLines());
static_assert(std::is_same_v<StyleLineCount, LabelLineCount>, "\"numberOfLines\" reads one way for styles and labels");
using LabelItemLineCount = decltype(std::declval<const QDLabelItem&>().textNumberOfLines());
using ImageLayoutLineCount = decltype(std::declval<const QDImageLayout&>().titleNumberOfLines());
using PictureRowLineCount = decltype(std::declval<const QDMultiImageButtonsRow&>().titleNumberOfLines());
using PictureRowItemCount = decltype(std::declval<const QDMultiImageButtonsRow&>().rowItemCount());
using TableRowItemRate = decltype(std::declval<const QDPageTable&>().rowItemRate());

// The count a member gives its property of type T: nullopt when it sets nothing (the property
// keeps its own), `fits` NO when it is a number beyond T's range.
struct PageCount {
    std::optional<double> value;
    bool fits = true;
};
template <class T>
PageCount pageCountOf(const Value& given) {
    if (!pageCountFits<T>(given)) return {std::nullopt, false};
    if (auto read = pagePropertyReading<T>(given)) return {double(*read), true};
    return {};
}

// A line count of a class object's members ("numberOfLines" of styles and labels, the "_"
// line counts of label items, image layouts and picture rows), read as its property reads it.
PageCount pageLineCountOf(Class cls, std::string_view key, const Value& given) {
    if (key == "numberOfLines") return pageCountOf<StyleLineCount>(given);
    if (key == "_textNumberOfLines") return pageCountOf<LabelItemLineCount>(given);
    if (key == "_titleNumberOfLines" || key == "_subtitleNumberOfLines")
        return cls && cls->isSubclassOfClass(QDMultiImageButtonsRow::staticClass())
                   ? pageCountOf<PictureRowLineCount>(given)
                   : pageCountOf<ImageLayoutLineCount>(given);
    return {};
}
// "_rowItemCount" (a picture row's) or "_rowItemRate" (a page table's), read as its property reads it.
PageCount pageItemsPerLineOf(std::string_view key, const Value& given) {
    return key == "_rowItemCount" ? pageCountOf<PictureRowItemCount>(given) : pageCountOf<TableRowItemRate>(given);
}

// Counts the values of a document (every container and every scalar) and checks each
// container against the limits; stops at the first one beyond them.
class PageDocumentLimitWalk {
public:
    std::string reason;

    void visit(const Value& value, size_t depth) {
        if (!reason.empty()) return;
        if (++values_ > kMaxDocumentValues) {
            reason = "more than " + std::to_string(kMaxDocumentValues) + " values";
            return;
        }
        if (depth > kMaxNesting) {
            reason = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
            return;
        }
        if (auto& array = value.arrayPtr()) {
            if (array->size() > kMaxListEntries) {
                reason = "a list of " + std::to_string(array->size()) + " entries (at most " +
                         std::to_string(kMaxListEntries) + ")";
                return;
            }
            for (const auto& entry : *array) visit(entry, depth + 1);
        } else if (auto& dictionary = value.dictionaryPtr()) {
            if (dictionary->size() > kMaxListEntries) {
                reason = "an object of " + std::to_string(dictionary->size()) + " members (at most " +
                         std::to_string(kMaxListEntries) + ")";
                return;
            }
            const size_t elements = layoutElementsOf(*dictionary);
            layoutElements_ += elements;
            if (layoutElements_ > kMaxLayoutElements) {
                reason = "more than " + std::to_string(kMaxLayoutElements) + " view items and layouts";
                return;
            }
            if (elements) {
                const auto& [name, members] = dictionary->entries().front();
                layoutWork_ += elements * kLayoutWorkPerElement +
                               shownTextBytesOf(NSClassFromString(name), members) * kTextWorkPerFourBytes / 4;
                if (layoutWork_ > kMaxLayoutWork) {
                    reason = "a first layout of more than " + std::to_string(kMaxLayoutWork) + " units of work";
                    return;
                }
            }
            if (const size_t shrinking = shrinkingFontsOf(*dictionary)) {
                layoutWork_ += shrinking * kLayoutWorkPerFont;
                if (layoutWork_ > kMaxLayoutWork) {
                    reason = "a first layout of more than " + std::to_string(kMaxLayoutWork) +
                             " units of work (a text shrinking to fit through " + std::to_string(shrinking) + " fonts)";
                    return;
                }
            }
            if (auto count = countBeyondItsProperty(*dictionary); !count.empty()) {
                reason = count;
                return;
            }
            // The font named here is the one a style inside falls back to.
            const Value named = dictionary->get("font");
            const bool namesFont = named.isString();
            if (namesFont) enclosingFonts_.push_back(named.stringValue());
            for (const auto& [key, member] : *dictionary) {
                if ((key == "_rowItemCount" || key == "_rowItemRate") && !itemsPerLineFit(key, member)) {
                    reason = key + " " + member.description() + " (at most " + std::to_string(kMaxItemsPerLine) + ")";
                    return;
                }
                if (isFontKey(key) && member.isString() && fonts_.insert(fontOf(member.stringValue())).second) {
                    layoutWork_ += kLayoutWorkPerFont;
                    if (layoutWork_ > kMaxLayoutWork) {
                        reason = "a first layout of more than " + std::to_string(kMaxLayoutWork) +
                                 " units of work (" + std::to_string(fonts_.size()) + " fonts)";
                        return;
                    }
                }
                visit(member, depth + 1);
            }
            if (namesFont) enclosingFonts_.pop_back();
        }
    }

    size_t layoutWork() const { return layoutWork_; }

private:
    size_t values_ = 0;
    size_t layoutElements_ = 0;
    size_t layoutWork_ = 0;
    std::unordered_set<std::string> fonts_;  // the faces and sizes named so far
    std::vector<std::string> enclosingFonts_;  // the fonts named around the value visited
    // Of each font and smallest size that texts shrink from, the further fonts counted so far.
    std::unordered_map<std::string, double> shrinkingFonts_;

    // The fonts beyond its own that a text style shrinking its one line to fit may make while it
    // looks for the size that fits (its own font, or the one it falls back to, counts as named).
    // Texts shrinking from the same font to the same smallest size share their sizes' fonts: all
    // of them make no more than there are sizes.
    size_t shrinkingFontsOf(const Dictionary& object) {
        if (object.size() != 1) return 0;
        const auto& [name, members] = object.entries().front();
        Class cls = NSClassFromString(name);
        auto& style = members.dictionaryPtr();
        if (!cls || !style || !cls->isSubclassOfClass(TextStyle::staticClass())) return 0;
        // Read as the style reads them: it shrinks a text of exactly one line to a smallest size above 0.
        static const auto unset = std::make_shared<TextStyle>();
        const double smallest = pagePropertyReading<decltype(unset->minimumFontSize())>(style->get("minimumFontSize"))
                                    .value_or(unset->minimumFontSize());
        const auto lines = pagePropertyReading<StyleLineCount>(style->get("numberOfLines")).value_or(unset->numberOfLines());
        if (!(smallest > 0) || lines != 1) return 0;
        const Value own = style->get("font");
        const std::string text = own.isString() ? own.stringValue() : enclosingFonts_.empty() ? "" : enclosingFonts_.back();
        auto font = text.empty() ? UIFont::systemFontOfSize(UIFont::labelFontSize()) : QDPageUtil::fontFromString(text);
        if (!font) return 0;
        const double size = font->pointSize();
        double& counted = shrinkingFonts_[fontOf(text) + '\0' + std::to_string(smallest)];
        const double more = std::min(double(fontsToShrinkToFit(size, smallest) - 1),
                                     std::max(0.0, sizesToShrinkThrough(size, smallest) - counted));
        counted += more;
        return size_t(more);
    }

    // A member that names a font: "font" of labels and styles, "titleFont", "subtitleFont",
    // "textFont" of items (with their "_" or "*" marks).
    static bool isFontKey(std::string_view key) {
        while (!key.empty() && (key.front() == '*' || key.front() == '_')) key.remove_prefix(1);
        return key == "font" || key.ends_with("Font");
    }
    // The face and size a font text names, as the page objects will read it.
    static std::string fontOf(const std::string& text) {
        auto font = QDPageUtil::fontFromString(text);
        if (!font) return text;
        // The size's every bit: sizes that differ in the least tell two fonts apart to the text layer too.
        const double size = font->pointSize();
        char bits[sizeof size];
        std::memcpy(bits, &size, sizeof size);
        return font->fontName() + '\0' + std::string(bits, sizeof bits);
    }

    static bool isClassObject(const Value& value) {
        auto& object = value.dictionaryPtr();
        return object && object->size() == 1 && NSClassFromString(object->entries().front().first);
    }

    // The texts of an item's or layout's members (in lists and plain objects too, not in the
    // class objects it holds, which count for themselves), each as far as its lines can show.
    static size_t shownTextBytesOf(Class cls, const Value& members) {
        size_t lines = 2;
        if (auto& object = members.dictionaryPtr()) {
            for (const char* key : {"numberOfLines", "_textNumberOfLines", "_titleNumberOfLines", "_subtitleNumberOfLines"}) {
                const PageCount asked = pageLineCountOf(cls, key, object->get(key));
                if (!asked.value) continue;
                const double count = *asked.value;
                lines = std::max(lines, count >= 1 && count <= double(kScreenTextLines) ? size_t(count) : kScreenTextLines);
            }
        }
        return textBytesOf(members, lines * kTextWorkPerLine, 0);
    }

    // Why a count among a class object's members does not fit its property ("" when they all do).
    static std::string countBeyondItsProperty(const Dictionary& object) {
        if (object.size() != 1) return "";
        const auto& [name, members] = object.entries().front();
        auto& fields = members.dictionaryPtr();
        Class cls = NSClassFromString(name);
        if (!cls || !fields) return "";
        for (const auto& [key, member] : *fields) {
            const bool fits = key == "_rowItemCount" || key == "_rowItemRate" ? pageItemsPerLineOf(key, member).fits
                                                                              : pageLineCountOf(cls, key, member).fits;
            if (!fits) return key + " " + member.description() + " of " + name + " does not fit its property";
        }
        return "";
    }
    static size_t textBytesOf(const Value& value, size_t shown, size_t depth) {
        if (depth > kMaxNesting) return 0;
        if (auto text = value.stringPtr()) return std::min(text->size(), shown);
        size_t bytes = 0;
        if (auto& array = value.arrayPtr()) {
            for (const auto& entry : *array)
                if (!isClassObject(entry)) bytes += textBytesOf(entry, shown, depth + 1);
        } else if (auto& dictionary = value.dictionaryPtr()) {
            for (const auto& [key, member] : *dictionary)
                if (!isClassObject(member)) bytes += textBytesOf(member, shown, depth + 1);
        }
        return bytes;
    }

    // The view items and layouts a class object makes: one for an item or a layout, the
    // items an image layout builds, the grid a picture row builds (a layout per line, and
    // per picture a layout of the picture and its two labels), the rows of a mall floor.
    static size_t layoutElementsOf(const Dictionary& object) {
        if (object.size() != 1) return 0;
        const auto& [name, members] = object.entries().front();
        Class cls = NSClassFromString(name);
        if (!cls) return 0;
        if (cls->isSubclassOfClass(QDMultiImageButtonsRow::staticClass())) {
            const Value pictures = members["_imageURLs"];
            const size_t count = pictures.isArray() ? pictures.count() : 0;
            const double asked = pageItemsPerLineOf("_rowItemCount", members["_rowItemCount"]).value.value_or(3);
            const size_t perLine = asked >= 1 && asked <= double(kMaxItemsPerLine) ? size_t(asked) : 1;
            return 1 + std::max<size_t>(1, (count + perLine - 1) / perLine) + 4 * count;
        }
        if (cls->isSubclassOfClass(QDRegaloTableSection::staticClass())) return 12;
        if (cls->isSubclassOfClass(QDImageLayout::staticClass())) return 5;
        if (cls->isSubclassOfClass(QDLayout::staticClass()) || cls->isSubclassOfClass(QDViewItem::staticClass()))
            return 1;
        return 0;
    }

    static bool itemsPerLineFit(std::string_view key, const Value& member) {
        const PageCount asked = pageItemsPerLineOf(key, member);
        return asked.fits && !(asked.value.value_or(0) > double(kMaxItemsPerLine));
    }
};

}  // namespace

std::string documentBeyondLimits(const Value& document) {
    PageDocumentLimitWalk walk;
    walk.visit(document, 1);
    return walk.reason;
}

size_t documentLayoutWork(const Value& document) {
    PageDocumentLimitWalk walk;
    walk.visit(document, 1);
    return walk.layoutWork();
}

std::optional<Value> parseJSONAnswer(const std::shared_ptr<URLRequest>& request) {
    auto response = request ? std::dynamic_pointer_cast<URLDataResponse>(request->response()) : nullptr;
    if (!response) return std::nullopt;
    // Logged without its query, which may carry the user's data.
    const std::string url = request->urlPath().substr(0, request->urlPath().find('?'));
    if (response->data().size() > kMaxDocumentBytes) {
        std::fprintf(stderr, "Page kit: %s refused: %zu bytes (at most %zu)\n", url.c_str(), response->data().size(),
                     kMaxDocumentBytes);
        return std::nullopt;
    }
    auto result = JSON::parse(response->data());
    if (!result.ok() || result.value().isNil()) return std::nullopt;
    if (auto reason = documentBeyondLimits(result.value()); !reason.empty()) {
        std::fprintf(stderr, "Page kit: %s refused: %s\n", url.c_str(), reason.c_str());
        return std::nullopt;
    }
    return result.value();
}

bool sendRawDataRequest(const std::string& url, const std::shared_ptr<URLRequestDelegate>& delegate,
                        unsigned cachePolicy, double expirationAge) {
    auto request = URLRequest::requestWithURLDelegate(url, delegate);
    request->setCachePolicy(cachePolicy);
    request->setCacheExpirationAge(expirationAge);
    request->setResponse(URLDataResponse::response());
    return request->send();
}

void removeCachedURL(const std::string& url) {
    if (url.empty()) return;
    if (auto queue = URLRequestQueue::mainQueue())
        if (auto cache = queue->cache()) cache->removeURL(url, true);
}

std::shared_ptr<NSError> pageKitError(const std::string& domain) { return NSError::make(domain, 0, ""); }

void parseInBackground(std::function<std::function<void()>()> parse) {
    // The job holds the model and whoever waits on it (screens among them): it goes back
    // to the main thread with its answer and is let go there, so a screen whose last
    // owner was the job is never torn down on the parsing thread.
    auto job = std::make_shared<std::function<std::function<void()>()>>(std::move(parse));
    NSThread::detachNewThreadWithBlock([job]() mutable {
        auto install = (*job)();
        NSThread::mainThread()->postAndWait([install = std::move(install), job = std::move(job)]() mutable {
            if (install) install();
            install = nullptr;
            job.reset();
        });
    });
}

}  // namespace QDPageParsing

#include "Platform/RunLoop/Clock.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"

namespace QDPageParsing {
bool isOutdated(const URLRequestModel& model, double expirationAge) {
    auto loaded = model.loadedTime();
    if (!loaded) return false;
    if (model.cacheKey().empty()) return true;
    return Clock::currentTimeIntervalSince1970() - loaded->timeIntervalSince1970 > expirationAge;
}
}  // namespace QDPageParsing
