// Arbitrary bytes into the text helpers that read outside input: URLs, percent
// escapes under both encodings, Base64, decimal numbers, formats, patterns and
// date patterns. Checks the round trips that must hold.
#include <cstdlib>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

// Inputs longer than 4096 bytes are skipped. The first byte picks the helper through selector % 7
// and the remaining bytes are the text, so a one-byte input exercises the empty string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    using namespace NSString;

    switch (selector % 7) {
    case 0: {
        auto url = NSURL::URLWithString(text);
        if (url) {
            (void)url->path();
            // The parsed URL's query is read under GB18030, while the raw text is read under UTF-8
            // further down, so query parsing sees both encodings.
            if (url->query()) (void)NSURL::parseQuery(*url->query(), NSGB18030StringEncoding);
            auto base = NSURL::URLWithString("http://a/b/c/d;p?q");
            auto rel = NSURL::URLWithStringRelativeToURL(text, base);
            // A reference resolved against the fixed base must give an absolute string that parses
            // again. Separately, a URL's components must serialise to a string that re-parses to
            // that same string.
            if (rel && !NSURL::URLWithString(rel->absoluteString())) std::abort();
            if (url->components().string() != NSURLComponents::componentsWithString(url->components().string())->string())
                std::abort();
        }
        (void)NSURL::parseQuery(text, NSUTF8StringEncoding);
        break;
    }
    case 1:
        for (auto enc : {NSUTF8StringEncoding, NSGB18030StringEncoding}) {
            (void)stringByReplacingPercentEscapesUsingEncoding(text, enc);
            std::string escaped = stringByAddingPercentEscapes(text, enc, kURLReservedCharacters);
            // The decode round trip is required only for valid UTF-8 text, since other bytes need
            // not survive decoding. In any case, the escaped text must be accepted as a query
            // value.
            if (isValidUTF8(text) && stringByReplacingPercentEscapesUsingEncoding(escaped, enc) != std::string(text))
                std::abort();
            if (!NSURL::URLWithString("http://h/?q=" + escaped)) std::abort();
        }
        break;
    case 2: {
        Bytes decoded = Base64::decode(text);
        // Decoding arbitrary text only yields some bytes. What is required is that those bytes,
        // encoded with 64-column CRLF wrapping and decoded again, come back unchanged.
        if (Base64::decode(Base64::encode(decoded, Base64::Lines::Wrap64CRLF)) != decoded) std::abort();
        break;
    }
    case 3: {
        auto d = NSDecimalNumber::decimalNumberWithString(text);
        auto again = NSDecimalNumber::decimalNumberWithString(d->stringValue());
        // A number printed and read back must compare equal to the original.
        if (d->compare(*again) != NSOrderedSame) std::abort();
        (void)Value(d).longLongValue();
        break;
    }
    case 4: {
        // One argument each of integer, string, double, nil and array, so format specifiers in the
        // text meet every kind, including mismatched ones.
        const Value args[] = {Value(1), Value("x"), Value(2.5), Value(), Value::array({1})};
        (void)stringWithFormatArguments(text, args);
        break;
    }
    case 5: {
        // The selector's upper five bits become the pattern options. For example, selector 40
        // gives 40 % 7 = 5, which picks this case, and 40 >> 3 = 5 as the options.
        auto re = NSRegularExpression::regularExpressionWithPatternOptions(text, selector >> 3);
        if (re.ok()) {
            (*re)->setTimeLimit(20);
            (void)(*re)->matchesInString(text);
            (void)(*re)->stringByReplacingMatchesInString(text, "$1");
        }
        break;
    }
    case 6: {
        // The text serves as a date pattern, applied to a fixed date and also used to parse the
        // text itself. The string helpers that follow take the same text.
        NSDateFormatter f;
        f.setDateFormat(std::string(text));
        (void)f.stringFromDate(Date{1330808767});
        (void)f.dateFromString(text);
        (void)length(text);
        (void)substringWithRange(text, {size_t(selector), 3});
        (void)stringByTrimmingWhitespaceAndNewlines(text);
        (void)uppercaseString(text);
        break;
    }
    }
    return 0;
}
