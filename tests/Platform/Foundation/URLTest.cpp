/*
 * Exercises NSURL parsing, its refusal of malformed text, relative-reference resolution, assembly
 * through NSURLComponents, and NSURL::parseQuery decoding under a chosen string encoding. Each
 * test builds URLs through the static factories and compares accessor results with expected text.
 * The table-driven loops stream the input text into each failure message, so a failing row names
 * itself.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NSURL.h"

TEST(URL, ParsesItsParts) {
    auto url = NSURL::URLWithString("http://user:pw@m.example.com:8080/a%20b/c/?x=1&y=%E4%B8%AD#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "http");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "pw");
    EXPECT_EQ(url->host(), "m.example.com");
    EXPECT_EQ(url->port(), 8080);
    // path() decodes percent escapes and drops the trailing slash, while percentEncodedPath()
    // keeps both, so %20 turns into a space only in path().
    EXPECT_EQ(url->path(), "/a b/c");
    EXPECT_EQ(url->percentEncodedPath(), "/a%20b/c/");
    // Unlike path(), query() keeps its percent escapes exactly as written.
    EXPECT_EQ(url->query(), "x=1&y=%E4%B8%AD");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->absoluteString(), "http://user:pw@m.example.com:8080/a%20b/c/?x=1&y=%E4%B8%AD#top");
    // Wrapping the URL in a Value gives a description equal to absoluteString().
    EXPECT_EQ(Value(url).description(), url->absoluteString());

    struct Row {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
        bool hasQuery;
    } rows[] = {
        {"quenda://go?_nav_url=x", "quenda", "go", "", true},
        {"script://switch_function?_selector=a%3A", "script", "switch_function", "", true},
        {"http://[::1]:80/", "http", "::1", "/", false},
        {"file:///tmp/x", "file", "", "/tmp/x", false},
        {"bundle://common_error.png", "bundle", "common_error.png", "", false},
        {"/relative/path?q", "", "", "/relative/path", true},
        {"http://h?", "http", "h", "", true},
    };
    for (auto& r : rows) {
        auto u = NSURL::URLWithString(r.text);
        ASSERT_TRUE(u) << r.text;
        EXPECT_EQ(u->scheme(), r.scheme) << r.text;
        EXPECT_EQ(u->host(), r.host) << r.text;
        EXPECT_EQ(u->path(), r.path) << r.text;
        EXPECT_EQ(u->query().has_value(), r.hasQuery) << r.text;
    }
    // With no '?' the query is absent, whereas the bare '?' row above gives a query that is
    // present but empty.
    EXPECT_FALSE(NSURL::URLWithString("http://h/p")->query().has_value());
}

TEST(URL, RefusesTextsThatAreNotURLs) {
    // Each entry breaks one rule: raw space, non-ASCII or high bytes, bad or truncated percent
    // escapes, a second '#', a non-numeric port or one above 65535, a scheme starting with a
    // digit, quote, angle bracket, brace, pipe or square bracket outside an IPv6 host, an unclosed
    // bracket, or whitespace only.
    const char* bad[] = {
        "", "http://h/a b", "http://h/中文", "http://h/%zz", "http://h/%4", "http://h/a#b#c", "http://h:port/",
        "http://h:99999/", "1http://h", "http://h/\"", "http://h/<x>", "http://h/{}", "http://h|x", "http://h/[x]",
        "http://[::1/", "\t", "http://h/abcdefghijklmnop#q#r", "http://h/abcdefgh\x80",
    };
    for (const char* b : bad) EXPECT_FALSE(NSURL::URLWithString(b)) << b;
    // Escaping makes such a text a URL.
    EXPECT_TRUE(NSURL::URLWithString("http://h/a%20b"));
}

TEST(URL, ResolvesRelativeReferences) {
    auto base = NSURL::URLWithString("http://a/b/c/d;p?q");
    ASSERT_TRUE(base);
    struct Row {
        const char* ref;
        const char* expect;
    } rows[] = {
        {"g", "http://a/b/c/g"},     {"./g", "http://a/b/c/g"},     {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},        {"//g", "http://g"},           {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"}, {"#s", "http://a/b/c/d;p?q#s"}, {"", "http://a/b/c/d;p?q"},
        {"..", "http://a/b/"},       {"../g", "http://a/b/g"},      {"../../../g", "http://a/g"},
        {"g/./h/../i", "http://a/b/c/g/i"}, {"https://x/y", "https://x/y"},
    };
    for (auto& r : rows) {
        auto u = NSURL::URLWithStringRelativeToURL(r.ref, base);
        // An empty reference yields null, not a copy of the base.
        if (std::string(r.ref).empty()) {
            EXPECT_FALSE(u);  // an empty text is no URL
            continue;
        }
        ASSERT_TRUE(u) << r.ref;
        EXPECT_EQ(u->absoluteString(), r.expect) << r.ref;
        // relativeString() returns the reference text unchanged, not the resolved form.
        EXPECT_EQ(u->relativeString(), r.ref);
    }
    // The base ends in '/', so x.json is appended to that directory instead of replacing its last
    // segment.
    auto rel = NSURL::URLWithStringRelativeToURL("x.json", NSURL::URLWithString("file:///res/dir/"));
    EXPECT_EQ(rel->path(), "/res/dir/x.json");
    EXPECT_EQ(rel->absoluteURL()->absoluteString(), "file:///res/dir/x.json");
}

TEST(URL, BuildsFromComponents) {
    NSURLComponents c;
    c.scheme = "http";
    c.host = "h.example.com";
    c.port = 81;
    c.path = "/p";
    c.query = "a=1";
    EXPECT_EQ(c.string(), "http://h.example.com:81/p?a=1");
    ASSERT_TRUE(c.URL());
    EXPECT_EQ(c.URL()->port(), 81);
    // A round trip: parsing the built string must give components equal to those of the URL that c
    // produced.
    auto parsed = NSURLComponents::componentsWithString(c.string());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, c.URL()->components());
    // A path with no leading slash gains one in the string while a host is present, as the next
    // expectation shows.
    c.path = "no-slash";
    EXPECT_EQ(c.string(), "http://h.example.com:81/no-slash?a=1");
    // An IPv6 host is bracketed when serialized, the reverse of what parsing does.
    NSURLComponents v6;
    v6.scheme = "http";
    v6.host = "::1";
    EXPECT_EQ(v6.string(), "http://[::1]");
}

TEST(URL, QueryParsingUnderAnEncoding) {
    // Keys keep first-seen order, and a repeated key collects its values in order (a gets 1 then
    // 2). A bare key maps to an empty array, only the first '=' splits (c holds 2=3), and the
    // empty pair between && adds nothing.
    Dictionary utf8 = NSURL::parseQuery("a=1&b&c=2=3&d=%E4%B8%AD&a=2&&e=%D6%D0", NSUTF8StringEncoding);
    EXPECT_EQ(utf8.allKeys(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(utf8.get("a"), Value::array({"1", "2"}));
    EXPECT_EQ(utf8.get("b").count(), 0u);
    EXPECT_EQ(utf8.get("c"), Value::array({"2=3"}));
    EXPECT_EQ(utf8.get("d"), Value::array({"中"}));
    EXPECT_EQ(utf8.get("e").count(), 0u);  // GB bytes do not decode as UTF-8

    // Decoding follows the encoding argument, so the escapes that gave no value for e under UTF-8
    // yield one here.
    Dictionary gb = NSURL::parseQuery("e=%D6%D0&%FF%FF=1", NSGB18030StringEncoding);
    EXPECT_EQ(gb.get("e"), Value::array({"中"}));
    EXPECT_EQ(gb.size(), 1u);  // a key that does not decode is skipped
    // An empty query string gives an empty dictionary.
    EXPECT_TRUE(NSURL::parseQuery("", NSUTF8StringEncoding).empty());
}
