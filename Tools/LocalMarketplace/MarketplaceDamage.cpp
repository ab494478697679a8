#include "Tools/LocalMarketplace/MarketplaceDamage.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Platform/Runtime/JSON.h"

namespace {

// Where a value sits: its container and its key or index.
struct DamageSlot {
    Value container;
    std::string key;
    size_t index = 0;
};

void damageCollectSlots(const Value& value, std::vector<DamageSlot>& slots, size_t depth = 0) {
    if (depth > 64) return;
    if (auto& dictionary = value.dictionaryPtr()) {
        for (const auto& [key, member] : *dictionary) {
            slots.push_back({value, key, 0});
            damageCollectSlots(member, slots, depth + 1);
        }
    } else if (auto& array = value.arrayPtr()) {
        for (size_t i = 0; i < array->size(); ++i) {
            slots.push_back({value, {}, i});
            damageCollectSlots((*array)[i], slots, depth + 1);
        }
    }
}

Value damageSlotValue(const DamageSlot& slot) {
    if (auto& dictionary = slot.container.dictionaryPtr()) return dictionary->get(slot.key);
    return (*slot.container.arrayPtr())[slot.index];
}

void damageSetSlot(const DamageSlot& slot, Value value) {
    if (slot.container.isDictionary()) {
        Value container = slot.container;
        container.setObjectForKey(std::move(value), slot.key);
    } else {
        (*slot.container.arrayPtr())[slot.index] = std::move(value);
    }
}

// A value of another type than the one given.
Value damageRetyped(const Value& value) {
    if (value.isString()) return Value(int64_t(12345));
    if (value.isNumber()) return Value("not a number");
    if (value.isArray()) return Value("not a list");
    if (value.isDictionary()) return Value::array({Value(int64_t(1)), Value("two")});
    return Value::dictionary({{"unexpected", Value(true)}});
}

bool damageHeaderIs(const TestHTTPResponse& answer, std::string_view prefix) {
    for (const auto& [name, value] : answer.headers) {
        if (name.size() != 12) continue;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == "content-type") return value.rfind(prefix, 0) == 0;
    }
    return false;
}

void damageSetContentType(TestHTTPResponse& answer, std::string type) {
    std::erase_if(answer.headers, [](const auto& h) {
        return h.first.size() == 12 && std::equal(h.first.begin(), h.first.end(), "content-type",
                                                  [](char a, char b) { return std::tolower((unsigned char)a) == b; });
    });
    answer.headers.emplace_back("Content-Type", std::move(type));
}

uint32_t damageCRC32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void damageAppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xFF));
}

void damageAppendChunk(std::string& out, const std::string& type, const std::string& data) {
    damageAppendBigEndian(out, uint32_t(data.size()));
    std::string typed = type + data;
    out += typed;
    damageAppendBigEndian(out, damageCRC32(typed));
}

// A PNG whose header claims 20000 × 20000 RGBA pixels, with a few bytes of image data.
std::string damageHugePicture() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    damageAppendBigEndian(header, 20000);
    damageAppendBigEndian(header, 20000);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    damageAppendChunk(png, "IHDR", header);
    // A zlib stream of one stored block: the first row's filter byte and a few zeros.
    const std::string raw(16, '\0');
    std::string idat("\x78\x01\x01", 3);
    idat.push_back(char(raw.size() & 0xFF));
    idat.push_back(char(raw.size() >> 8));
    idat.push_back(char(~raw.size() & 0xFF));
    idat.push_back(char((~raw.size() >> 8) & 0xFF));
    idat += raw;
    damageAppendChunk(png, "IDAT", idat);
    damageAppendChunk(png, "IEND", "");
    return png;
}

// "many-items": the answer's longest list filled up to this many entries, as long as the
// document stays within what a page document may hold (its bytes and values): a document
// of many items that the client must take, quickly, rather than refuse.
constexpr size_t kDamageManyItems = 500;
constexpr size_t kDamageManyItemsBytes = size_t(3) << 19;  // 1.5 MiB, under the 2 MiB a page may have
constexpr size_t kDamageManyItemsValues = 90000;
constexpr size_t kVeryDeep = 10000;
constexpr const char* kVeryDeepMarker = "\x01very-deep\x01";

size_t damageValueCount(const Value& value, size_t depth = 0) {
    size_t count = 1;
    if (depth > 64) return count;
    if (auto& dictionary = value.dictionaryPtr())
        for (const auto& [key, member] : *dictionary) count += damageValueCount(member, depth + 1);
    else if (auto& array = value.arrayPtr())
        for (const auto& member : *array) count += damageValueCount(member, depth + 1);
    return count;
}

// Repeats the entries of the document's longest list until it holds kDamageManyItems, or as
// many as the limits allow; false when the document has no list with entries.
// A page document of 2,400 one-character labels, six a row, each in a font size of its own
// (10 to 33.99 points): little text, but every label asks for a font never made before.
std::string damageManyFonts() {
    std::string rows;
    for (int row = 0; row < 400; ++row) {
        std::string labels;
        for (int i = 0; i < 6; ++i) {
            char size[16];
            std::snprintf(size, sizeof size, "%.2f", 10 + double(row * 6 + i) / 100);
            labels += std::string(i ? "," : "") + R"({"QDViewItem": {"_viewClass": "UILabel", "font": ")" + size +
                      R"(", "text": "价"}})";
        }
        rows += std::string(row ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_orientation": 0, "_viewItems": [)" +
                labels + "]}}}}";
    }
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}";
}

// A page document of `labels` labels of `width` x 120 points, `perRow` side by side in a row,
// whose text style draws its line count `lines` in a font of 1,500 points that shrinks to fit
// the width down to 1 point, each label's text of `textBytes` finding its own size among 1,500.
// Four of one line, a row each, with 400 bytes each make 2 KB within every limit; eighty, eight
// a row, whose count 4294967297 a 32-bit count wraps to one line make 25 KB.
std::string damageShrinkingLabels(int labels, int perRow, int width, size_t textBytes, const char* lines) {
    static const char* const kWords[] = {"连衣裙", "spring", "纯棉", "dress", "韩版修身", "2013", "新款", "包邮"};
    std::string rows;
    for (int row = 0; row * perRow < labels; ++row) {
        std::string items;
        for (int at = row * perRow; at < labels && at < (row + 1) * perRow; ++at) {
            std::string text;
            for (int i = 0; text.size() < textBytes; ++i) text += std::string(i ? " " : "") + kWords[(i * 3 + at) % 8];
            items += std::string(at > row * perRow ? "," : "") + R"({"QDViewItem": {"_viewClass": "Label", "_width": )" +
                     std::to_string(width) +
                     R"(, "_height": 120, "style": {"TextStyle": {"font": "1500", "minimumFontSize": 1, "numberOfLines": )" +
                     std::string(lines) + R"(}}, "text": ")" + text + R"("}})";
        }
        rows += std::string(row ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_orientation": )" +
                (perRow > 1 ? "0" : "1") + R"(, "_viewItems": [)" + items + "]}}}}";
    }
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}";
}

bool damageManyItems(const Value& document, const std::vector<DamageSlot>& slots) {
    Value longest = document.isArray() ? document : Value();
    for (const auto& slot : slots)
        if (Value value = damageSlotValue(slot); value.isArray() && value.count() > longest.count()) longest = value;
    if (longest.count() == 0 || longest.count() >= kDamageManyItems) return longest.count() > 0;
    const size_t entries = longest.count();
    size_t entryBytes = 0, entryValues = 0;
    for (const auto& entry : *longest.arrayPtr()) {
        entryBytes += JSON::write(entry).size() + 1;
        entryValues += damageValueCount(entry);
    }
    const size_t bytes = JSON::write(document).size(), values = damageValueCount(document);
    if (bytes >= kDamageManyItemsBytes || values >= kDamageManyItemsValues) return true;
    const size_t room = std::min({kDamageManyItems - entries,
                                  (kDamageManyItemsBytes - bytes) * entries / std::max<size_t>(entryBytes, 1),
                                  (kDamageManyItemsValues - values) * entries / std::max<size_t>(entryValues, 1)});
    auto& list = *longest.arrayPtr();
    for (size_t i = 0; i < room; ++i) list.push_back(list[i % entries].deepCopy());
    return true;
}

}  // namespace

const std::vector<std::string>& MarketplaceDamage::names() {
    static const std::vector<std::string> kNames = {
        "truncated",  "retyped",       "removed-field", "huge-number",   "out-of-range", "huge-string",
        "deep-array", "many-items",    "html",          "empty",         "status-500",   "status-404",
        "redirect-self", "stall",      "not-a-picture", "huge-picture",  "closed",       "many-fonts",
        "very-deep",  "shrinking-labels", "wrapped-line-count"};
    return kNames;
}

bool MarketplaceDamage::isKnown(const std::string& name) {
    const auto& all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

MarketplaceDamage::MarketplaceDamage(Settings settings) : settings_(std::move(settings)) {
    settings_.rate = std::clamp(settings_.rate, 0.0, 1.0);
}

std::vector<std::string> MarketplaceDamage::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::optional<std::vector<std::pair<std::string, std::string>>> MarketplaceDamage::parsePlan(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> plan;
    for (size_t at = 0; at <= text.size();) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string pair = text.substr(at, comma - at);
        const size_t equals = pair.rfind('=');
        if (equals == std::string::npos || equals == 0 || !isKnown(pair.substr(equals + 1))) return std::nullopt;
        plan.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        at = comma + 1;
    }
    return plan;
}

bool MarketplaceDamage::isActive() const {
    std::lock_guard lock(mutex_);
    return settings_.rate > 0 || !settings_.plan.empty();
}

void MarketplaceDamage::setPlan(std::vector<std::pair<std::string, std::string>> plan) {
    std::lock_guard lock(mutex_);
    settings_.plan = std::move(plan);
}

TestHTTPResponse MarketplaceDamage::apply(int hostIndex, const TestHTTPRequest& request, TestHTTPResponse answer) {
    if (!isActive() || hostIndex < 0 || answer.action != TestHTTPResponse::Action::Respond) return answer;
    auto asks = [&](const std::string& call) {
        return request.target.find(call) != std::string::npos || request.body.find(call) != std::string::npos;
    };
    std::vector<std::pair<std::string, std::string>> plan;
    {
        std::lock_guard lock(mutex_);
        plan = settings_.plan;
    }
    std::string planned;
    if (!plan.empty()) {
        for (const auto& [call, damage] : plan)
            if (asks(call)) {
                planned = damage;
                break;
            }
        if (planned.empty()) return answer;
    } else if (!settings_.on.empty() && !asks(settings_.on)) {
        return answer;
    }
    std::lock_guard lock(mutex_);
    while (sequences_.size() <= size_t(hostIndex))
        sequences_.emplace_back(settings_.seed * 0x9E3779B97F4A7C15ull + sequences_.size() + 1);
    std::mt19937_64& draw = sequences_[size_t(hostIndex)];
    // Every answer takes the same draws, damaged or not, so one answer's damage does not
    // shift the next answer's.
    const double chance = std::uniform_real_distribution<double>(0, 1)(draw);
    const uint64_t pick = draw(), where = draw();
    if (planned.empty() && chance >= settings_.rate) return answer;
    const std::string& only = planned.empty() ? settings_.only : planned;

    auto parsed = JSON::parse(answer.body);
    const bool isJSON = parsed.ok() && (parsed.value().isDictionary() || parsed.value().isArray());
    const bool isPicture = damageHeaderIs(answer, "image/");
    std::vector<std::string> fitting;
    for (const auto& name : names()) {
        const bool needsJSON = name == "retyped" || name == "removed-field" || name == "huge-number" ||
                               name == "out-of-range" || name == "huge-string" || name == "deep-array" ||
                               name == "many-items" || name == "many-fonts" || name == "very-deep" ||
                               name == "shrinking-labels" || name == "wrapped-line-count";
        const bool needsPicture = name == "not-a-picture" || name == "huge-picture";
        if ((needsJSON && !isJSON) || (needsPicture && !isPicture)) continue;
        if (!only.empty() && name != only) continue;
        const bool onlyNamed = name == "closed" || name == "many-fonts" || name == "very-deep" ||
                               name == "shrinking-labels" || name == "wrapped-line-count";
        if (onlyNamed && only != name) continue;
        fitting.push_back(name);
    }
    if (fitting.empty()) return answer;
    const std::string damage = fitting[pick % fitting.size()];

    if (damage == "truncated") {
        answer.body.resize(answer.body.size() / 2);
    } else if (damage == "html") {
        answer.body = "<html><head><title>502</title></head><body><h1>Bad Gateway</h1></body></html>";
        damageSetContentType(answer, "text/html; charset=utf-8");
    } else if (damage == "empty") {
        answer.body.clear();
    } else if (damage == "status-500") {
        answer.status = 500;
        answer.reason.clear();
    } else if (damage == "status-404") {
        answer = TestHTTPResponse::text("not found", 404);
    } else if (damage == "redirect-self") {
        // A request with a body (the cart's and the order's) comes again as it was: 307 keeps
        // the method and the body, where a 302 would turn it into a bare GET.
        const bool bare = request.method == "GET" || request.method == "HEAD";
        answer = TestHTTPResponse::redirect(request.target, bare ? 302 : 307);
    } else if (damage == "stall") {
        answer = TestHTTPResponse::stall();
    } else if (damage == "closed") {
        answer = TestHTTPResponse::closeConnection();
    } else if (damage == "not-a-picture") {
        answer.body = "this is no picture";
    } else if (damage == "huge-picture") {
        answer.body = damageHugePicture();
        damageSetContentType(answer, "image/png");
    } else if (damage == "many-fonts") {
        answer.body = damageManyFonts();
    } else if (damage == "shrinking-labels") {
        answer.body = damageShrinkingLabels(4, 1, 600, 400, "1");
    } else if (damage == "wrapped-line-count") {
        answer.body = damageShrinkingLabels(80, 8, 120, 150, "4294967297");
    } else {
        Value document = parsed.value();
        std::string deepValue;
        std::vector<DamageSlot> slots;
        damageCollectSlots(document, slots);
        if (damage == "removed-field")
            std::erase_if(slots, [](const DamageSlot& slot) { return !slot.container.isDictionary(); });
        if (damage == "huge-number" || damage == "out-of-range")
            std::erase_if(slots, [](const DamageSlot& slot) { return !damageSlotValue(slot).isNumber(); });
        if (damage == "huge-string")
            std::erase_if(slots, [](const DamageSlot& slot) { return !damageSlotValue(slot).isString(); });
        if (damage == "many-items") {
            // Without a list of entries the whole document is retyped instead.
            if (!damageManyItems(document, slots)) document = damageRetyped(document);
        } else if (slots.empty()) {
            // Nothing of that kind in the answer: the whole document is retyped instead.
            document = damageRetyped(document);
        } else {
            const DamageSlot& slot = slots[where % slots.size()];
            if (damage == "retyped") {
                damageSetSlot(slot, damageRetyped(damageSlotValue(slot)));
            } else if (damage == "removed-field") {
                Value container = slot.container;
                container.removeObjectForKey(slot.key);
            } else if (damage == "huge-number") {
                damageSetSlot(slot, where % 2 ? Value(std::numeric_limits<int64_t>::max()) : Value(1e308));
            } else if (damage == "out-of-range") {
                const Value kOutOfRange[] = {Value(-1e308), Value(std::numeric_limits<int64_t>::min()), Value(int64_t(-1))};
                damageSetSlot(slot, kOutOfRange[where % 3]);
            } else if (damage == "huge-string") {
                damageSetSlot(slot, Value(std::string(size_t(1) << 20, 'x')));
            } else if (damage == "deep-array") {
                Value nested = damageSlotValue(slot);
                for (int i = 0; i < 400; ++i) nested = Value::array({nested});
                damageSetSlot(slot, std::move(nested));
            } else if (damage == "very-deep") {
                // Written as text: a marker takes the value's place in the document, and the
                // lists go around the value in the written answer, deeper than any reader goes.
                deepValue = JSON::write(damageSlotValue(slot));
                damageSetSlot(slot, Value(std::string(kVeryDeepMarker)));
            }
        }
        answer.body = JSON::write(document);
        if (!deepValue.empty()) {
            const std::string quoted = JSON::write(Value(std::string(kVeryDeepMarker)));
            const size_t at = answer.body.find(quoted);
            if (at != std::string::npos)
                answer.body.replace(at, quoted.size(),
                                    std::string(kVeryDeep, '[') + deepValue + std::string(kVeryDeep, ']'));
        }
    }
    log_.push_back(std::to_string(hostIndex) + " " + damage + " " + request.method + " " + request.target);
    return answer;
}
