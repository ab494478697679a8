/*
 * Turns JSON text into Values, and Values back into JSON text. For parsing, the rapidjson reader
 * walks the text with an explicit stack rather than recursion and sends events to Builder. Builder
 * keeps one Frame per open container, fills it, and hands each finished container to its parent or
 * to root. When a handler returns false, the reader stops; parse then turns the failure into an
 * NSError whose message comes from Builder's flags. Writing is a recursive walk of the Value that
 * appends to one output string.
 */
#include "JSON.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace JSON {

namespace {

// Receives the reader's events and builds the Value in root. The flags record why a handler
// refused the input, so that parse can name the cause instead of the reader's generic error.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    Value root;
    bool tooDeep = false;
    bool numberTooBig = false;

    bool Null() { return add(Value::null()); }
    bool Bool(bool b) { return add(Value(b)); }
    bool Int(int i) { return add(Value(int64_t(i))); }
    bool Uint(unsigned u) { return add(Value(int64_t(u))); }
    bool Int64(int64_t i) { return add(Value(i)); }
    // Values above INT64_MAX stay unsigned. For example, 18446744073709551615 becomes an unsigned
    // Value; 5 becomes a signed one.
    bool Uint64(uint64_t u) {
        if (u <= uint64_t(INT64_MAX)) return add(Value(int64_t(u)));
        return add(Value(u));
    }
    bool Double(double d) { return add(Value(d)); }
    // Numbers arrive as their text and are converted here, exactly (the library's own
    // conversion of extreme exponents runs into undefined behaviour).
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        // Text without '.', 'e' or 'E' is tried as an integer first. The sign picks the type: "-5"
        // is parsed as int64_t, "5" as uint64_t.
        std::string_view t(s, n);
        const char* end = t.data() + t.size();
        if (t.find_first_of(".eE") == std::string_view::npos) {
            if (!t.empty() && t[0] == '-') {
                int64_t v = 0;
                auto r = std::from_chars(t.data(), end, v);
                // The whole text must be consumed. An integer that overflows, such as
                // "-9223372036854775809", fails here and falls through to the double path.
                if (r.ec == std::errc() && r.ptr == end) return Int64(v);
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(t.data(), end, v);
                if (r.ec == std::errc() && r.ptr == end) return Uint64(v);
            }
            // Beyond 64 bits: a double, as below.
        }
        double d = 0;
        auto r = std::from_chars(t.data(), end, d);
        // An out-of-range result with a negative exponent underflows to a signed zero: "1e-400"
        // gives 0.0 and "-1e-400" gives -0.0. Every other out-of-range number fails the parse,
        // such as "1e400" or a 400-digit integer (whose find_first_of gives npos).
        if (r.ec == std::errc::result_out_of_range) {
            size_t e = t.find_first_of("eE");
            bool tiny = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
            if (!tiny) {
                numberTooBig = true;
                return false;
            }
            return add(Value(t[0] == '-' ? -0.0 : 0.0));
        }
        // Any other conversion failure, or unconsumed characters, also stops the reader.
        if (r.ec != std::errc() || r.ptr != end) return false;
        return add(Value(d));
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (hasSurrogate(s, n)) return false;
        return add(Value(std::string(s, n)));
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (hasSurrogate(s, n)) return false;
        // Keys only arrive inside an object, so depth_ is at least 1. The key waits in the frame
        // until add moves it into the dictionary together with its value.
        frames_[depth_ - 1].key.assign(s, n);
        return true;
    }
    bool StartObject() { return push(false); }
    bool EndObject(rapidjson::SizeType) { return pop(); }
    bool StartArray() { return push(true); }
    bool EndArray(rapidjson::SizeType) { return pop(); }

    bool loneSurrogate = false;

private:
    // The reader checks the UTF-8 of the text itself, but a "\u" escape of half a surrogate
    // pair without its partner comes out as the UTF-8 form of a surrogate, which is no text.
    bool hasSurrogate(const char* s, size_t n) {
        // In UTF-8, a lead byte 0xED followed by a byte of 0xA0 or above encodes a code point in
        // the surrogate range. Strings shorter than two bytes cannot contain one.
        for (size_t i = 0; i + 1 < n; ++i)
            if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) {
                loneSurrogate = true;
                return true;
            }
        return false;
    }
    // One open array or object. A frame is kept for the next container at its depth:
    // it starts with room for as many items as the last one there had, and a finished
    // container takes that room when it fits closely. So a run of alike objects costs
    // one allocation each, not one per doubling.
    struct Frame {
        bool isArray = false;
        Array array;
        Dictionary dictionary;
        std::string key;
        size_t lastArraySize = 0, lastDictionarySize = 0;
    };

    bool push(bool isArray) {
        // Opening container number kMaxDepth + 1 fails, so at most kMaxDepth containers can be
        // nested. Because the reader runs iteratively, this is the only bound on depth.
        if (depth_ >= size_t(kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        // frames_ grows only when nesting reaches a new maximum. Shallower levels reuse their
        // frame, along with its remembered sizes.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.isArray = isArray;
        if (isArray) f.array.reserve(f.lastArraySize);
        else f.dictionary.reserve(f.lastDictionarySize);
        return true;
    }
    bool pop() {
        // The frame is popped before add, so the finished container goes to its parent frame, or
        // to root when depth_ drops to 0.
        Frame& f = frames_[--depth_];
        if (!f.isArray) {
            f.lastDictionarySize = f.dictionary.size();
            return add(Value(f.dictionary.takeEntries()));
        }
        const size_t n = f.lastArraySize = f.array.size();
        Array items;
        // The buffer is kept when it is at most about twice the item count. With n = 3, a capacity
        // of 10 passes (10 <= 2*3+4) and the buffer is moved. A capacity of 16 fails, and the
        // items are moved into a fresh three-slot array.
        if (f.array.capacity() <= 2 * n + 4) {
            items = std::move(f.array);
        } else {
            items.reserve(n);
            for (Value& v : f.array) items.push_back(std::move(v));
        }
        // Leaves the frame's array empty and without a buffer, so the next push reserves from
        // lastArraySize again.
        f.array = Array();
        return add(Value(std::move(items)));
    }
    bool add(Value v) {
        if (depth_ == 0) {
            root = std::move(v);
            return true;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.isArray) f.array.push_back(std::move(v));
        else f.dictionary.set(std::move(f.key), std::move(v));
        return true;
    }

    std::vector<Frame> frames_;
    size_t depth_ = 0;
};

void writeString(std::string& out, std::string_view s) {
    out += '"';
    const char* bytes = s.data();
    // Bytes that need no escape are appended in runs rather than one at a time. Bytes at 0x80 and
    // above pass through unchanged, which writes non-ASCII text as raw UTF-8.
    size_t plain = 0;  // start of the run of characters written as they are
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = uint8_t(bytes[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(bytes + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        }
    }
    out.append(bytes + plain, s.size() - plain);
    out += '"';
}

void newline(std::string& out, bool pretty, int depth) {
    if (!pretty) return;
    out += '\n';
    // Two spaces per level of depth. Compact output adds no newlines or spaces at all.
    out.append(size_t(depth) * 2, ' ');
}

void writeValue(std::string& out, const Value& v, bool pretty, int depth) {
    switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null: out += "null"; return;
    case Value::Kind::Bool: out += v.boolValue() ? "true" : "false"; return;
    case Value::Kind::Int:
    case Value::Kind::UInt:
    case Value::Kind::Double: {
        double d = v.doubleValue();
        // Integers are always written by description. Only a Double can be NaN or infinite; JSON
        // has no form for these, so they are written as null.
        if (v.kind() == Value::Kind::Double && (std::isnan(d) || std::isinf(d))) out += "null";
        else out += v.description();
        return;
    }
    case Value::Kind::String: writeString(out, v.stringValue()); return;
    case Value::Kind::Array: {
        const Array& a = *v.arrayPtr();
        out += '[';
        for (size_t i = 0; i < a.size(); ++i) {
            if (i) out += ',';
            newline(out, pretty, depth + 1);
            writeValue(out, a[i], pretty, depth + 1);
        }
        // An empty array writes "[]" with no line break inside, even in pretty output. The same
        // holds for "{}" below.
        if (!a.empty()) newline(out, pretty, depth);
        out += ']';
        return;
    }
    case Value::Kind::Dictionary: {
        const Dictionary& d = *v.dictionaryPtr();
        out += '{';
        bool first = true;
        for (auto& [k, e] : d) {
            if (!first) out += ',';
            first = false;
            newline(out, pretty, depth + 1);
            writeString(out, k);
            out += pretty ? ": " : ":";
            writeValue(out, e, pretty, depth + 1);
        }
        if (!d.empty()) newline(out, pretty, depth);
        out += '}';
        return;
    }
    case Value::Kind::Object: {
        // An object with a numeric value is written as that number. Any other object, including a
        // null one, is written as its description in a string.
        Value n = v.object() ? v.object()->numericValue() : Value();
        if (!n.isNil()) {
            writeValue(out, n, pretty, depth);
            return;
        }
        writeString(out, v.description());
        return;
    }
    default: writeString(out, v.description()); return;
    }
}

}  // namespace

Result<Value> parse(std::string_view text) {
    Builder builder;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    // Numbers arrive as text, through RawNumber, so that Builder can convert them itself. The
    // iterative flag avoids recursion, so only Builder's depth limit applies. Encoding validation
    // rejects malformed UTF-8 before Builder sees a string.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
                               rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (!result) {
        // Builder's flags are checked in a fixed order: depth, then number size, then lone
        // surrogate. The reader's own message is used only when none is set. The byte offset is
        // always appended.
        std::string message = builder.tooDeep        ? std::string("JSON nested too deeply")
                              : builder.numberTooBig ? std::string("Number too big to be stored in double")
                              : builder.loneSurrogate ? std::string("Unpaired surrogate in a string escape")
                                                     : std::string(rapidjson::GetParseError_En(result.Code()));
        message += " (at offset " + std::to_string(result.Offset()) + ")";
        return NSError::make(kErrorDomain, kErrorCode, message);
    }
    // Moves the built tree out of builder; Builder is not used after this.
    return std::move(builder.root);
}

std::string write(const Value& value, bool pretty) {
    std::string out;
    writeValue(out, value, pretty, 0);
    return out;
}

}  // namespace JSON
