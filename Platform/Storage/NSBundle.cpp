/*
 * Gives a directory the bundle operations: reading its Info.plist, finding resource files inside
 * it, listing files of a type, loading localized strings tables and picking image files by screen
 * scale. Every single-file lookup goes through resolve, which refuses paths leading outside the
 * directory and answers only for regular files. Info.plist and each strings table are read once
 * per NSBundle object under mutex_ and then cached. mainBundle makes a new object for the
 * resources directory whenever ApplicationEnvironment's generation moves, so those caches start
 * over then. Strings tables are decoded from UTF-16 or UTF-8 and parsed either as an XML property
 * list or by StringsParser.
 */
#include "NSBundle.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
#include "NSPathUtilities.h"
#include "NSPropertyListSerialization.h"

namespace fs = std::filesystem;

// Exposes bundlePath and resourcePath as read-only properties through the class registry.
QD_REGISTER_CLASS(NSBundle, b) {
    b.readonlyProperty("bundlePath", &NSBundle::bundlePath);
    b.readonlyProperty("resourcePath", &NSBundle::resourcePath);
}

namespace {

// Encodes one code point in one to four UTF-8 bytes, chosen by range. For example, 0xE9 becomes
// 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Strings files are often UTF-16 with a byte-order mark; everything else is read as UTF-8.
std::string decodeText(const Bytes& data) {
    // A byte-order mark of FF FE means little-endian UTF-16, and FE FF means big-endian. Units are
    // decoded in pairs of bytes from offset 2, and a last odd byte is dropped.
    if (data.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        bool little = data[0] == 0xFF;
        std::string out;
        for (size_t i = 2; i + 1 < data.size(); i += 2) {
            uint32_t u = little ? (data[i] | data[i + 1] << 8) : (data[i] << 8 | data[i + 1]);
            // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600. Any surrogate left unpaired becomes U+FFFD.
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < data.size()) {
                uint32_t lo = little ? (data[i + 2] | data[i + 3] << 8) : (data[i + 2] << 8 | data[i + 3]);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
        }
        return out;
    }
    // Without a UTF-16 mark, only a UTF-8 mark is stripped; the rest is copied byte for byte with
    // no validation.
    size_t skip = data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    return std::string(data.begin() + long(skip), data.end());
}

// The "key" = "value"; form of strings tables. Parsing stops at the first error;
// the entries read until then are kept.
class StringsParser {
public:
    explicit StringsParser(std::string_view s) : s_(s) {}

    // Each entry is a token, '=', a token and ';', with blanks and comments allowed between them.
    // A missing '=' or ';' or a bad token stops the loop, keeping the entries already set. For
    // example, a = "1"; b "2"; gives only a.
    Dictionary parse() {
        Dictionary out;
        for (;;) {
            skipBlanks();
            if (pos_ >= s_.size()) break;
            auto key = token();
            if (!key) break;
            skipBlanks();
            if (pos_ < s_.size() && s_[pos_] == ';') {  // "key"; means key = key
                ++pos_;
                out.set(*key, Value(*key));
                continue;
            }
            if (pos_ >= s_.size() || s_[pos_] != '=') break;
            ++pos_;
            skipBlanks();
            auto value = token();
            if (!value) break;
            skipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != ';') break;
            ++pos_;
            out.set(std::move(*key), Value(std::move(*value)));
        }
        return out;
    }

private:
    void skipBlanks() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "//") {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (s_.substr(pos_, 2) == "/*") {
                size_t end = s_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? s_.size() : end + 2;
            } else {
                break;
            }
        }
    }

    // An unquoted token is a run of letters, digits and _ . $ / -, and a quoted one runs to the
    // next unescaped quote. An unclosed quote or a backslash at the very end returns nullopt,
    // which stops the parse.
    std::optional<std::string> token() {
        if (pos_ >= s_.size()) return std::nullopt;
        if (s_[pos_] != '"') {
            size_t start = pos_;
            while (pos_ < s_.size() && (isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' || s_[pos_] == '.' ||
                                        s_[pos_] == '$' || s_[pos_] == '/' || s_[pos_] == '-'))
                ++pos_;
            if (pos_ == start) return std::nullopt;
            return std::string(s_.substr(start, pos_ - start));
        }
        ++pos_;
        std::string out;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return std::nullopt;
            char e = s_[pos_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'u':
            case 'U': {
                uint32_t cp = 0;
                int n = 0;
                while (n < 4 && pos_ < s_.size() && isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                    cp = cp * 16 + uint32_t(std::strtoul(std::string(1, s_[pos_]).c_str(), nullptr, 16));
                    ++pos_;
                    ++n;
                }
                if (n == 0) return std::nullopt;
                appendUtf8(out, (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp);
                break;
            }
            default: out += e;  // \" \\ \' and anything else stand for themselves
            }
        }
        return std::nullopt;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Reads at most 16 MiB, and an unreadable file gives an empty table. Text whose first non-blank
// character is '<' is taken as an XML property list and must hold a dictionary; anything else goes
// to StringsParser.
Value loadStringsTable(const std::string& file) {
    auto data = AtomicFile::read(file, size_t(16) << 20);
    if (!data) return Value::dictionary();
    std::string text = decodeText(*data);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') {
        auto plist = NSPropertyListSerialization::propertyListWithString(text);
        if (plist && plist->isDictionary()) return *plist;
        std::fprintf(stderr, "NSBundle: cannot read the strings table %s\n", file.c_str());
        return Value::dictionary();
    }
    return Value(StringsParser(text).parse());
}

// A dot counts only after the last slash and before the last character: "a.b/c" and "icon." have
// no extension, while "dir/icon.png" has one.
bool hasExtension(const std::string& name) {
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size();
}

}  // namespace

// Trailing slashes are trimmed so that joined paths get no doubled slash; a lone "/" is kept.
NSBundle::NSBundle(std::string path) : path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

// A new object is made when the environment's generation moves. Objects handed out earlier keep
// the old directory and their caches.
std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    static std::mutex m;
    static std::shared_ptr<NSBundle> bundle;
    static uint64_t generation = 0;
    std::lock_guard lock(m);
    uint64_t g = ApplicationEnvironment::generation();
    if (!bundle || generation != g) {
        bundle = std::make_shared<NSBundle>(ApplicationEnvironment::resourcesDirectory());
        generation = g;
    }
    return bundle;
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
    std::error_code ec;
    // A path that is not a directory, or that cannot be checked, gives nullptr.
    if (!fs::is_directory(path, ec)) return nullptr;
    return std::make_shared<NSBundle>(path);
}

Value NSBundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    // Read once per object. A missing or non-dictionary Info.plist is cached as an empty
    // dictionary and not read again.
    if (!info_) {
        auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(path::join(path_, "Info.plist"));
        info_ = plist && plist->isDictionary() ? *plist : Value::dictionary();
    }
    return *info_;
}

Value NSBundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

std::optional<std::string> NSBundle::bundleIdentifier() const {
    Value v = objectForInfoDictionaryKey("CFBundleIdentifier");
    // An empty identifier counts as none.
    if (v.isString() && !v.stringValue().empty()) return v.stringValue();
    return std::nullopt;
}

std::optional<std::string> NSBundle::resolve(const std::string& relative) const {
    // Links must not lead out of the bundle either.
    auto full = path::resolveInside(path_, relative);
    // The answer is the lexically normalized path under the bundle, not the resolved target. Only
    // regular files count, with links followed.
    std::error_code ec;
    if (!full || !fs::is_regular_file(*full, ec)) return std::nullopt;
    return (fs::path(path_) / relative).lexically_normal().string();
}

std::optional<std::string> NSBundle::pathForResourceOfType(const std::string& name, const std::string& type) const {
    return pathForResourceOfTypeInDirectory(name, type, "");
}

std::optional<std::string> NSBundle::pathForResourceOfTypeInDirectory(const std::string& name, const std::string& type,
                                                                      const std::string& subpath) const {
    // The type may be written with or without its dot: ("icon", "png") and ("icon", ".png") both
    // ask for icon.png.
    if (name.empty()) return std::nullopt;
    std::string file = name;
    if (!type.empty()) file += (type.front() == '.' ? "" : ".") + type;
    return resolve(subpath.empty() ? file : path::join(subpath, file));
}

std::vector<std::string> NSBundle::pathsForResourcesOfType(const std::string& type, const std::string& subpath) const {
    std::vector<std::string> out;
    // A subpath that is absolute, or that holds ".." anywhere (even inside a name), gives an empty
    // list.
    if (!subpath.empty() && (subpath.front() == '/' || subpath.find("..") != std::string::npos)) return out;
    std::error_code ec;
    fs::path dir = subpath.empty() ? fs::path(path_) : fs::path(path_) / subpath;
    std::string ext = type.empty() ? "" : (type.front() == '.' ? type : "." + type);
    // Lists one level only. An error opening or stepping through the directory ends the listing
    // with what was found so far. The extension match is exact, so with type "png" a file ending
    // in .PNG is left out.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (!ext.empty() && it->path().extension() != ext) continue;
        out.push_back(it->path().string());
    }
    // Sorted so that callers get the same order whatever order the directory yields.
    std::sort(out.begin(), out.end());
    return out;
}

const Value& NSBundle::table(const std::string& name) const {
    // The region is read before mutex_ is taken because infoDictionary takes mutex_ itself.
    // Without a non-empty CFBundleDevelopmentRegion, "zh_CN" is used.
    Value regionValue = objectForInfoDictionaryKey("CFBundleDevelopmentRegion");
    std::string region = regionValue.isString() && !regionValue.stringValue().empty() ? regionValue.stringValue() : "zh_CN";
    std::lock_guard lock(mutex_);
    auto it = tables_.find(name);
    if (it != tables_.end()) return it->second;
    // The development region's translations, with the bundle's top-level table over them.
    Value merged = Value::dictionary();
    // The region's file is merged first and the top-level file second, so a key found in both
    // takes the top-level value. Missing files add nothing, and the result, even an empty one, is
    // cached under the name for the life of the object.
    for (const std::string& rel : {region + ".lproj/" + name + ".strings", name + ".strings"}) {
        if (auto file = resolve(rel)) {
            Value t = loadStringsTable(*file);
            for (const auto& [k, v] : *t.dictionaryPtr()) merged.setObjectForKey(v, k);
        }
    }
    return tables_.emplace(name, std::move(merged)).first->second;
}

std::string NSBundle::localizedStringForKeyValueTable(const std::string& key, const std::string& value,
                                                      const std::string& tableName) const {
    const Value& t = table(tableName.empty() ? "Localizable" : tableName);
    // A value that is not a string counts as missing: the given value is returned, or the key when
    // that value is empty.
    Value found = t[key];
    if (found.isString()) return found.stringValue();
    return value.empty() ? key : value;
}

std::optional<NSBundle::ImageResource> NSBundle::pathForImageNamed(const std::string& name, double screenScale) const {
    if (name.empty()) return std::nullopt;
    std::string base = name, ext = "png";
    if (hasExtension(name)) {
        auto dot = name.rfind('.');
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    bool namedDouble = base.size() > 3 && base.compare(base.size() - 3, 3, "@2x") == 0;
    if (screenScale >= 2 && !namedDouble)
        if (auto p = resolve(base + "@2x." + ext)) return ImageResource{*p, 2};
    if (auto p = resolve(base + "." + ext)) return ImageResource{*p, namedDouble ? 2.0 : 1.0};
    // A double-resolution picture alone still serves a single-resolution screen.
    if (!namedDouble)
        if (auto p = resolve(base + "@2x." + ext)) return ImageResource{*p, 2};
    return std::nullopt;
}

// The comment argument is ignored. Keys are looked up in the main bundle's Localizable table and
// fall back to the key itself.
std::string NSLocalizedString(const std::string& key, const std::string&) {
    return NSBundle::mainBundle()->localizedStringForKeyValueTable(key, "", "");
}
