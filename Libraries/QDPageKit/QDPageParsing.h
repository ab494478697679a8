// What the page kit's list models share about their answers: each answer is parsed on a
// thread of its own and handed to the main thread, the parsing thread waiting until the
// main thread has taken it (the main thread never waits for a parser). A newer answer of
// the same model supersedes an older one still being parsed: the older record is dropped.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/Value.h"

class NSError;
class URLRequest;
class URLRequestDelegate;

namespace QDPageParsing {

// What a page document or page data may ask for. Beyond these a document is refused as
// unreadable (the model's error), never drawn in part: building and measuring a view per
// item would keep the main thread busy for minutes.
inline constexpr size_t kMaxDocumentBytes = size_t(2) << 20;  // the answer's bytes
inline constexpr size_t kMaxNesting = 64;                      // containers inside containers
inline constexpr size_t kMaxListEntries = 500;                 // sections, rows, items, pictures in one list
inline constexpr size_t kMaxDocumentValues = 100000;           // values in the whole document
inline constexpr int64_t kMaxItemsPerLine = 100;               // "_rowItemCount", "_rowItemRate"
inline constexpr size_t kMaxLayoutElements = 5000;             // view items and layouts the pages make
// The main thread's work of a first layout, counted: each view item and layout made and
// measured, and each text in them as far as its lines can show (a line holds at most
// kTextWorkPerLine bytes; a label without a line limit shows a screen's kScreenTextLines;
// other texts at most two lines). A unit is about the work of laying out a view item's
// share; a shown text byte counts kTextWorkPerFourBytes / 4 units, as wrapping a byte costs
// more. The costliest shapes a unit (labels wrapped whole, deep trees of layouts) take about
// 0.3 µs a unit on the Release build of a quiet machine (bench_qdpagekit), so the budget is
// about 90 ms of main-thread time; a marketplace home page counts under 10,000.
// Each font a document names ("font", "titleFont", ... : a face and size) counts once,
// kLayoutWorkPerFont units: the text layer makes a font of a face and size it has not met
// (fontconfig's match, the faces set up at that size) in about a millisecond and keeps it,
// so a document of a font size per label costs that per label, whatever its texts. A text
// style that shrinks its one line to fit ("minimumFontSize") counts kLayoutWorkPerFont more
// for every further size its search may make a font of (fontsToShrinkToFit: a dozen for
// 1,500 points down to 1), as each label's text finds its own size.
inline constexpr size_t kLayoutWorkPerElement = 64;
inline constexpr size_t kLayoutWorkPerFont = 3200;
inline constexpr size_t kTextWorkPerFourBytes = 5;
inline constexpr size_t kTextWorkPerLine = 512;
inline constexpr size_t kScreenTextLines = 96;
inline constexpr size_t kMaxLayoutWork = 300000;

// Why the document is beyond the limits ("" when it is within them).
std::string documentBeyondLimits(const Value& document);
// The counted layout work of a document (see kMaxLayoutWork); counting stops past the budget.
size_t documentLayoutWork(const Value& document);

// The answer's bytes decoded as UTF-8 JSON, or nullopt (no raw-data response, larger than
// kMaxDocumentBytes, not UTF-8, not JSON, beyond the limits).
std::optional<Value> parseJSONAnswer(const std::shared_ptr<URLRequest>& request);
// Sends a request for the URL that keeps the raw bytes, with the model as delegate, the cache
// policy and the cache expiration age; YES when the cache answered at once.
bool sendRawDataRequest(const std::string& url, const std::shared_ptr<URLRequestDelegate>& delegate,
                        unsigned cachePolicy, double expirationAge);
// Removes the URL's entry from the shared URL cache, in memory and on disk.
void removeCachedURL(const std::string& url);
// The query of a page URL as a dictionary: pairs split at "&" or ";", each at its first
// "=", both sides percent-decoded as UTF-8; pairs without "=", with an empty value or that
// do not decode are skipped, and a later key replaces an earlier one.
Dictionary pageQueryDictionary(std::string_view url);
// An error of the page kit: the domain, code 0, nothing further.
std::shared_ptr<NSError> pageKitError(const std::string& domain);

// Counts the answers of one model; a record is installed only while it is the newest.
class AnswerGeneration {
public:
    unsigned next() { return ++current_; }
    bool isCurrent(unsigned generation) const { return current_.load() == generation; }

private:
    std::atomic<unsigned> current_{0};
};

// Runs parse on a new thread; what it answers runs on the main thread, which the parsing
// thread waits for. Both functions, and all they hold, are let go on the main thread.
void parseInBackground(std::function<std::function<void()>()> parse);

}  // namespace QDPageParsing

class URLRequestModel;
namespace QDPageParsing {
// Freshness of the page kit's models: never loaded → fresh; loaded without a cache key →
// outdated; else outdated once more seconds than the age have passed since the load.
bool isOutdated(const URLRequestModel& model, double expirationAge);
}  // namespace QDPageParsing
