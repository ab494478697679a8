/*
 * Reads and writes XML property lists. Reading hands the whole text to expat, whose callbacks
 * drive Reader. Reader keeps a stack of open plist, dict and array levels, each dict with a key
 * waiting for its value. A leaf element's text is gathered until its end tag, then converted and
 * added to the level below, or made the root. The first fault is recorded and stops the parser;
 * parse turns it, or expat's own error, into a read-corrupt error. Writing walks a Value with
 * Writer, indenting by depth and refusing anything a plist cannot hold. The file functions go
 * through AtomicFile.
 */
#include "NSPropertyListSerialization.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "AtomicFile.h"
#include "StorageCodecs.h"
#include "Platform/Foundation/Base64.h"

namespace {

using PL = NSPropertyListSerialization;

std::shared_ptr<NSError> corrupt(const std::string& why) {
    return NSError::make(PL::kErrorDomain, PL::kReadCorruptError, "The property list is invalid: " + why);
}

// Only space, tab, LF and CR count as blank; an empty view is blank.
bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.substr(0, 1))) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.substr(s.size() - 1))) s.remove_suffix(1);
    return s;
}

// Trims, takes one sign and an optional "0x" prefix, then needs from_chars to consume all the
// rest. For example, "-0x10" gives sign minus, base 16, magnitude 16, so -16. "0x" alone is too
// short to be hex, and "0x" in base 10 stops after the "0", so it is rejected.
std::optional<Value> parseInteger(std::string_view s) {
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (negative) {
        // The largest negative magnitude allowed is 2^63, so "-9223372036854775808" gives
        // INT64_MIN through unsigned wrap-around and conversion.
        if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()) + 1) return std::nullopt;
        return Value(int64_t(0 - magnitude));
    }
    // Values above INT64_MAX stay unsigned, so 18446744073709551615 is read as UInt.
    if (magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return Value(static_cast<unsigned long long>(magnitude));
    return Value(static_cast<long long>(magnitude));
}

// nan and infinity are matched without regard to case, in the spellings listed. A leading "+" is
// stripped because from_chars does not accept it, so "+1.5" gives 1.5.
std::optional<double> parseReal(std::string_view s) {
    s = trim(s);
    std::string lower;
    for (char c : s) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (lower == "inf" || lower == "+inf" || lower == "infinity" || lower == "+infinity")
        return std::numeric_limits<double>::infinity();
    if (lower == "-inf" || lower == "-infinity") return -std::numeric_limits<double>::infinity();
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return d;
}

class Reader {
public:
    // The whole text is parsed in one final call. propertyListWithString has already checked that
    // its length fits expat's int.
    Result<Value> parse(std::string_view text) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        if (!p) return corrupt("out of memory");
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(p, &Reader::onText);
        // Any entity declaration stops the parse, so a document cannot define its own entities to
        // expand.
        XML_SetEntityDeclHandler(p, &Reader::onEntityDecl);
        parser_ = p;
        XML_Status st = XML_Parse(p, text.data(), int(text.size()), XML_TRUE);
        std::string xmlError;
        // A stop caused by fail also makes XML_Parse report an error, so Reader's own, more
        // specific message is preferred.
        if (st != XML_STATUS_OK && error_.empty())
            xmlError = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(p));
        XML_ParserFree(p);
        if (!error_.empty()) return corrupt(error_);
        if (!xmlError.empty()) return corrupt(xmlError);
        if (!stack_.empty()) return corrupt("unterminated structure");
        if (!hasRoot_) return corrupt("no value");
        return root_;
    }

private:
    // Level holds the container kind, the value being built, and for dicts a key read but not yet
    // paired with a value.
    enum class Frame { Plist, Dict, Array };
    struct Level {
        Frame frame;
        Value value;
        std::optional<std::string> pendingKey;
    };

    // Only the first message is kept if callbacks arrive after the stop.
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        XML_StopParser(parser_, XML_FALSE);
    }

    void add(Value v) {
        // A value at the top, or directly inside <plist>, becomes the root; a bare
        // <string>x</string> without <plist> is therefore accepted. A second root value is an
        // error.
        if (stack_.empty() || stack_.back().frame == Frame::Plist) {
            if (hasRoot_) return fail("more than one top-level value");
            root_ = std::move(v);
            hasRoot_ = true;
            return;
        }
        Level& top = stack_.back();
        if (top.frame == Frame::Array) {
            top.value.addObject(std::move(v));
        } else {
            if (!top.pendingKey) return fail("dictionary value without a key");
            // The key is used up once paired, so the next value needs a new <key>.
            top.value.setObjectForKey(std::move(v), std::move(*top.pendingKey));
            top.pendingKey.reset();
        }
    }

    void start(std::string_view name) {
        // Leaf elements cannot contain elements, for example <string><b/></string>.
        if (leaf_) return fail("element inside <" + *leaf_ + ">");
        // This limits how many elements can be open at once, kMaxDepth, before expat's own
        // recursion grows.
        if (stack_.size() >= size_t(PL::kMaxDepth)) return fail("nesting too deep");
        if (name == "plist") {
            // <plist> is allowed only as the outermost element, and only once.
            if (!stack_.empty() || hasRoot_) return fail("misplaced <plist>");
            stack_.push_back({Frame::Plist, {}, {}});
        } else if (name == "dict") {
            // A container inside a dict needs a key already read. A leaf without a key is caught
            // later, in add.
            if (!stack_.empty() && stack_.back().frame == Frame::Dict && !stack_.back().pendingKey)
                return fail("dictionary value without a key");
            stack_.push_back({Frame::Dict, Value::dictionary(), {}});
        } else if (name == "array") {
            if (!stack_.empty() && stack_.back().frame == Frame::Dict && !stack_.back().pendingKey)
                return fail("dictionary value without a key");
            stack_.push_back({Frame::Array, Value::array(), {}});
        } else if (name == "key") {
            // <key> must sit directly in a dict, and two keys in a row are refused.
            if (stack_.empty() || stack_.back().frame != Frame::Dict || stack_.back().pendingKey)
                return fail("misplaced <key>");
            leaf_ = std::string(name);
            text_.clear();
        } else if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data" ||
                   name == "true" || name == "false") {
            leaf_ = std::string(name);
            text_.clear();
        } else {
            fail("unknown element <" + std::string(name) + ">");
        }
    }

    void end(std::string_view name) {
        if (leaf_) {
            std::string leaf = std::move(*leaf_);
            leaf_.reset();
            if (leaf == "key") {
                // An empty <key/> gives the key "".
                stack_.back().pendingKey = std::move(text_);
            } else if (leaf == "string") {
                // String text is kept exactly, blanks included, while integer and real text is
                // trimmed.
                add(Value(std::move(text_)));
            } else if (leaf == "integer") {
                auto v = parseInteger(text_);
                if (!v) return fail("bad integer \"" + text_ + "\"");
                add(std::move(*v));
            } else if (leaf == "real") {
                auto v = parseReal(text_);
                if (!v) return fail("bad real \"" + text_ + "\"");
                add(Value(*v));
            } else if (leaf == "date") {
                auto v = storage_codecs::parseIso8601(text_);
                if (!v) return fail("bad date \"" + text_ + "\"");
                add(Value(*v));
            } else if (leaf == "data") {
                auto v = Base64::decodeStrict(text_);
                if (!v) return fail("bad data");
                add(Value(std::move(*v)));
            } else if (leaf == "true" || leaf == "false") {
                // <true/> and <false/> may hold only blanks.
                if (!isBlank(text_)) return fail("text inside <" + leaf + "/>");
                add(Value(leaf == "true"));
            }
            return;
        }
        // expat rejects mismatched tags, so the popped level is always the one this end tag
        // opened.
        if (stack_.empty()) return fail("unbalanced </" + std::string(name) + ">");
        Level level = std::move(stack_.back());
        stack_.pop_back();
        // Closing <plist> adds nothing; its content was already made the root by add.
        if (level.frame == Frame::Plist) return;
        // A dict that ends with a key but no value is refused.
        if (level.pendingKey) return fail("key without a value");
        add(std::move(level.value));
    }

    void text(std::string_view s) {
        // expat may split one text run over several callbacks, so the text is appended.
        if (leaf_) text_.append(s);
        else if (!isBlank(s)) fail("stray text");
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<Reader*>(self)->start(name);
    }
    static void XMLCALL onEnd(void* self, const XML_Char* name) { static_cast<Reader*>(self)->end(name); }
    static void XMLCALL onText(void* self, const XML_Char* s, int len) {
        static_cast<Reader*>(self)->text(std::string_view(s, size_t(len)));
    }
    static void XMLCALL onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(self)->fail("entity declarations are not accepted");
    }

    XML_Parser parser_ = nullptr;
    std::vector<Level> stack_;
    std::optional<std::string> leaf_;
    std::string text_;
    Value root_;
    bool hasRoot_ = false;
    std::string error_;
};

// Text that XML 1.0 can carry: valid UTF-8 without the C0 controls other than tab, LF and CR.
bool representable(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (!len || i + size_t(len) > s.size()) return false;
        uint32_t cp = c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += size_t(len);
    }
    return true;
}

// A raw CR would be turned into LF by any XML reader, so it is written as &#13; to read back
// unchanged. Quotes are left as they are, since only element content is written.
void escape(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
}

class Writer {
public:
    std::string error;

    // Returns false with error set on the first value it cannot write; out may then hold partial
    // text, which callers discard.
    bool write(std::string& out, const Value& v, int depth) {
        if (depth > PL::kMaxDepth) return fail("nesting too deep");
        // One tab per depth level; the top value is at depth 0 and not indented.
        std::string indent(size_t(depth), '\t');
        switch (v.kind()) {
        case Value::Kind::String: {
            const std::string& s = v.stringValue();
            if (!representable(s)) return fail("a text that XML cannot carry");
            out += indent + "<string>";
            escape(out, s);
            out += "</string>\n";
            return true;
        }
        case Value::Kind::Bool: out += indent + (v.boolValue() ? "<true/>\n" : "<false/>\n"); return true;
        case Value::Kind::Int: out += indent + "<integer>" + std::to_string(v.longLongValue()) + "</integer>\n"; return true;
        case Value::Kind::UInt:
            out += indent + "<integer>" + std::to_string(v.unsignedLongLongValue()) + "</integer>\n";
            return true;
        case Value::Kind::Double: {
            double d = v.doubleValue();
            // nan and infinities are spelled the way parseReal reads them, so they survive a round
            // trip.
            std::string text = std::isnan(d) ? "nan" : std::isinf(d) ? (d > 0 ? "+infinity" : "-infinity") : text::formatDouble(d);
            out += indent + "<real>" + text + "</real>\n";
            return true;
        }
        // Dates use the same ISO 8601 codec that Reader parses with.
        case Value::Kind::Date: out += indent + "<date>" + storage_codecs::iso8601(v.dateValue()) + "</date>\n"; return true;
        case Value::Kind::Data:
            out += indent;
            out += "<data>";
            out += Base64::encode(*v.dataPtr());
            out += "</data>\n";
            return true;
        case Value::Kind::Array: {
            const Array& a = *v.arrayPtr();
            if (a.empty()) {
                out += indent + "<array/>\n";
                return true;
            }
            out += indent + "<array>\n";
            for (const Value& e : a)
                if (!write(out, e, depth + 1)) return false;
            out += indent + "</array>\n";
            return true;
        }
        case Value::Kind::Dictionary: {
            const Dictionary& d = *v.dictionaryPtr();
            if (d.empty()) {
                out += indent + "<dict/>\n";
                return true;
            }
            out += indent + "<dict>\n";
            for (const auto& [key, value] : d) {
                if (!representable(key)) return fail("a key that XML cannot carry");
                out += indent + "\t<key>";
                escape(out, key);
                out += "</key>\n";
                if (!write(out, value, depth + 1)) return false;
            }
            out += indent + "</dict>\n";
            return true;
        }
        // Nil, Null and objects have no plist form; NSKeyedArchiver turns Null and objects into
        // dictionaries before they get here.
        case Value::Kind::Nil: return fail("nil");
        case Value::Kind::Null: return fail("a null marker");
        case Value::Kind::Object: return fail("an object of class " + v.object()->className());
        }
        // Reached only for a kind that none of the cases above handles.
        return fail("an unknown kind");
    }

private:
    bool fail(std::string why) {
        error = "not a property-list value: " + why;
        return false;
    }
};

}  // namespace

Result<Value> NSPropertyListSerialization::propertyListWithString(std::string_view text) {
    // Binary property lists start with "bplist" and are refused rather than fed to the XML parser.
    if (text.substr(0, 6) == "bplist") return corrupt("binary property lists are not supported");
    // expat takes the length as an int.
    if (text.size() > size_t(std::numeric_limits<int>::max())) return corrupt("too large");
    Reader reader;
    return reader.parse(text);
}

Result<Value> NSPropertyListSerialization::propertyListWithData(const Bytes& data) {
    // The bytes are read as characters in place, as UTF-8 text.
    return propertyListWithString(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

Result<Bytes> NSPropertyListSerialization::dataWithPropertyList(const Value& plist) {
    // The XML header and the <plist> wrapper are written here; Writer writes only the value
    // inside.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    Writer w;
    if (!w.write(out, plist, 0)) return NSError::make(kErrorDomain, kWriteInvalidError, w.error);
    out += "</plist>\n";
    return storage_codecs::bytesOfText(out);
}

bool NSPropertyListSerialization::propertyListIsValid(const Value& plist) {
    // A full write into a discarded buffer, so validity is judged by exactly the rules
    // dataWithPropertyList uses.
    std::string scratch;
    Writer w;
    return w.write(scratch, plist, 0);
}

Result<Value> NSPropertyListSerialization::propertyListWithContentsOfFile(const std::string& path) {
    auto data = AtomicFile::read(path);
    if (!data) return data.error();
    return propertyListWithData(*data);
}

Status NSPropertyListSerialization::writePropertyListToFile(const Value& plist, const std::string& path, unsigned mode) {
    auto data = dataWithPropertyList(plist);
    if (!data) return data.error();
    // The mode is passed to AtomicFile as the new file's permission bits.
    return AtomicFile::write(path, *data, mode_t(mode));
}
