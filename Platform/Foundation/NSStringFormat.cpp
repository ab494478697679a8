// printf-style formatting of the NSString helpers over dynamic values.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Platform/Foundation/ICUText.h"
#include "Platform/Foundation/NSString.h"

namespace NSString {

namespace {

// Widths and precisions beyond this are clamped: a bad format never asks for huge texts.
constexpr int kMaxWidth = 4096;

struct Directive {
    std::string flags;  // subset of "-+ #0"
    int width = -1;
    int precision = -1;
    std::string length;  // "hh", "h", "l", "ll", ...
    char conversion = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at i (saturating); false when there is none.
bool readNumber(std::string_view f, size_t& i, int& out) {
    if (i >= f.size() || !isDigit(f[i])) return false;
    long long v = 0;
    while (i < f.size() && isDigit(f[i])) {
        if (v < 1000000) v = v * 10 + (f[i] - '0');
        ++i;
    }
    out = int(v);
    return true;
}

std::string cformat(const std::string& directive, auto value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (n < 0) return {};
    if (size_t(n) < sizeof small) return std::string(small, size_t(n));
    std::string out(size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(size_t(n));
    return out;
}

std::string directiveText(const Directive& s, const char* length, char conversion) {
    std::string out = "%" + s.flags;
    if (s.width >= 0) out += std::to_string(s.width);
    if (s.precision >= 0) out += "." + std::to_string(s.precision);
    out += length;
    out += conversion;
    return out;
}

// Pads or cuts a text counted in UTF-16 units.
std::string padText(std::string text, const Directive& s) {
    if (s.precision >= 0 && length(text) > size_t(s.precision)) text = substringToIndex(text, size_t(s.precision));
    if (s.width > 0) {
        size_t n = length(text);
        if (n < size_t(s.width)) {
            std::string pad(size_t(s.width) - n, ' ');
            text = s.flags.find('-') != std::string::npos ? text + pad : pad + text;
        }
    }
    return text;
}

std::string formatSigned(const Directive& s, const Value& v) {
    int64_t n = v.longLongValue();
    if (s.length == "hh") n = int8_t(n);
    else if (s.length == "h") n = int16_t(n);
    return cformat(directiveText(s, "ll", s.conversion == 'i' ? 'd' : s.conversion), static_cast<long long>(n));
}

std::string formatUnsigned(const Directive& s, const Value& v) {
    uint64_t n;
    if (v.kind() == Value::Kind::UInt) {
        n = v.unsignedLongLongValue();
    } else {
        int64_t i = v.longLongValue();
        n = uint64_t(i);
        // A negative value reads as the C type of the conversion would read it.
        if (i < 0 && (s.length.empty() || s.length == "h" || s.length == "hh")) n = uint32_t(i);
    }
    if (s.length == "hh") n = uint8_t(n);
    else if (s.length == "h") n = uint16_t(n);
    return cformat(directiveText(s, "ll", s.conversion), static_cast<unsigned long long>(n));
}

std::string formatCharacter(const Directive& s, const Value& v) {
    int64_t c = v.longLongValue();
    std::string text;
    if (c > 0 && c <= 0x10FFFF) foundation_detail::appendUTF8(text, char32_t(c));
    Directive noPrecision = s;
    noPrecision.precision = -1;
    return padText(std::move(text), noPrecision);
}

}  // namespace

std::string stringWithFormatArguments(std::string_view f, std::span<const Value> args) {
    static const Value kNil;
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    size_t nextArgument = 0;
    auto argument = [&](int position) -> const Value& {
        size_t index = position > 0 ? size_t(position - 1) : nextArgument++;
        return index < args.size() ? args[index] : kNil;
    };

    for (size_t i = 0; i < f.size();) {
        size_t percent = f.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(f.substr(i));
            break;
        }
        out.append(f.substr(i, percent - i));
        size_t p = percent + 1;
        Directive s;

        // Position: "%2$@".
        int position = 0;
        {
            size_t q = p;
            int n = 0;
            if (readNumber(f, q, n) && q < f.size() && f[q] == '$' && n > 0) {
                position = n;
                p = q + 1;
            }
        }
        while (p < f.size() && std::string_view("-+ #0'").find(f[p]) != std::string_view::npos) {
            if (f[p] != '\'' && s.flags.find(f[p]) == std::string::npos) s.flags += f[p];
            ++p;
        }
        auto readStarOrNumber = [&](int& target, bool isWidth) {
            if (p < f.size() && f[p] == '*') {
                ++p;
                size_t q = p;
                int n = 0, starPosition = 0;
                if (readNumber(f, q, n) && q < f.size() && f[q] == '$') {
                    starPosition = n;
                    p = q + 1;
                }
                int64_t v = argument(starPosition).longLongValue();
                if (v < 0) {
                    if (!isWidth) {  // a negative precision is no precision
                        target = -1;
                        return;
                    }
                    s.flags += '-';        // a negative width means left-justified
                    v = v == INT64_MIN ? INT64_MAX : -v;
                }
                target = int(std::min<int64_t>(v, kMaxWidth));
                return;
            }
            readNumber(f, p, target);
        };
        readStarOrNumber(s.width, true);
        if (p < f.size() && f[p] == '.') {
            ++p;
            s.precision = 0;
            readStarOrNumber(s.precision, false);
        }
        s.width = std::min(s.width, kMaxWidth);
        s.precision = std::min(s.precision, kMaxWidth);
        while (p < f.size() && std::string_view("hlqLztj").find(f[p]) != std::string_view::npos) s.length += f[p++];
        if (p >= f.size()) {  // an unfinished conversion is copied as it stands
            out.append(f.substr(percent));
            break;
        }
        s.conversion = f[p++];

        switch (s.conversion) {
        case '%': out += '%'; break;
        case '@':
        case 's':
        case 'S': out += padText(argument(position).description(), s); break;
        case 'd':
        case 'i':
        case 'D': s.conversion = 'd'; out += formatSigned(s, argument(position)); break;
        case 'u':
        case 'U':
        case 'x':
        case 'X':
        case 'o':
        case 'O':
            if (s.conversion == 'U') s.conversion = 'u';
            if (s.conversion == 'O') s.conversion = 'o';
            out += formatUnsigned(s, argument(position));
            break;
        case 'c':
        case 'C': out += formatCharacter(s, argument(position)); break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': out += cformat(directiveText(s, "", s.conversion), argument(position).doubleValue()); break;
        case 'p': {
            const Value& v = argument(position);
            out += cformat(directiveText(s, "", 'p'), static_cast<const void*>(v.object().get()));
            break;
        }
        case 'n': argument(position); break;  // never writes anywhere
        default: out.append(f.substr(percent, p - percent)); break;
        }
        i = p;
    }
    return out;
}

}  // namespace NSString
