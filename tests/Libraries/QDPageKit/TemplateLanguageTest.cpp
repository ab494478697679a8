// The template language: placeholders filled from data in location passes, functions,
// key paths, template references with their counters and arguments, and key-path texts.
#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSMutableDictionary+PageKit.h"
#include "Libraries/QDPageKit/NSString+PageKit.h"
#include "PageKitTestSupport.h"

namespace {

// Fixture whose two helpers wrap the dictionary passes: data substitution for a given location
// suffix, and template expansion.
class TemplateLanguageTest : public PageKitTest {
protected:
    void SetUp() override {
        PageKitTest::SetUp();
        // These suffixes decide which image hosts qd_cdn_image_url and isQuendaCDNImageURL treat
        // as resizable; the cases use hosts under both suffixes and one outside them.
        Configuration::setOverride("pageKit.imageCDNDomainSuffixes",
                                   Value::array({Value(".pic.cdn.test"), Value(".img.cdn.test")}));
    }

    static Value substituted(const Value& document, const Value& data, std::string_view suffix) {
        // dictionaryPtr() is dereferenced, so the document must hold a dictionary; the pass
        // returns a new dictionary, and callers check that the document is unchanged.
        return Value(NSDictionaryPageView::updateWithPageDataLocationSuffix(*document.dictionaryPtr(), data, suffix));
    }
    static Value expanded(const Value& document, const Value& templates) {
        // No context table is passed, so reference counters start from 0 on each call.
        return Value(NSDictionaryPageView::updateWithPageTemplateTemplateContexts(*document.dictionaryPtr(), templates));
    }
};

using test_support::json;

}  // namespace

TEST_F(TemplateLanguageTest, DataSubstitution) {
    const Value data = json(R"({
        "title": 3, "price": 12.5, "a": "x", "name": "小明", "q": "a b&c", "flag": true,
        "quote": "say \"hi\"", "obj": {"k": [1, 2]},
        "pic": "https://img01.pic.cdn.test/bao/a.jpg_310x310.jpg",
        "png": "https://img01.img.cdn.test/b.png_200x200.png",
        "other": "https://img01.example.test/a.jpg_310x310.jpg",
        "items": [{"title": "one"}, {"title": "two"}, {"title": "three"}],
        "items[0]": "a member named so",
        "data": {"list": [{"pic": "p0"}]},
        "loop": "{$a$}"})");
    struct Case {
        const char* value;
        const char* suffix;
        const char* expected;  // the member as JSON, or nullptr when it is removed
    };
    // A placeholder that fills the whole text keeps the data value's type ({$title$} gives the
    // number 3, {$obj$} an object); inside longer text, values are written as text, with true as
    // 1. Any unresolved placeholder removes the member, even beside one that resolves. An
    // "@initial" pass fills only @initial placeholders and an "@local" pass only @local ones,
    // while an empty suffix fills them all.
    const Case cases[] = {
        {"{$title$}", "", "3"},
        {"Price: {$price$} yuan", "", R"("Price: 12.5 yuan")"},
        {"Price: {$missing$} yuan", "", nullptr},
        {"{$a$}{$missing$}", "", nullptr},
        {"{$a$}-{$a$} {$flag$}", "", R"("x-x 1")"},
        {"{$obj$}", "", R"({"k": [1, 2]})"},
        {"{$missing$}", "", nullptr},
        {"{$name@local$}", "@initial", R"("{$name@local$}")"},
        {"{$name@local$}", "@local", R"("小明")"},
        {"{$name@local$}", "", R"("小明")"},
        {"{$name@local$} and {$a@initial$}", "@local", R"("小明 and {$a@initial$}")"},
        {"{$url_encode(q@local)$}", "@local", R"("a%20b%26c")"},
        {"{$url_encode(q)@local$}", "@local", R"("{$url_encode(q)@local$}")"},
        {"{$url_encode(q)@local$}", "", R"("a%20b%26c")"},
        {"{$URL_ENCODE(q)$}", "", R"("a%20b%26c")"},
        {"{$url_json_safe_encode(quote)$}", "", R"("say%20%5C%22hi%5C%22")"},
        {"{$no_such_function(q)$}", "", R"("a b&c")"},
        {"{$url_encode(title)$}", "", "3"},
        {"{$qd_cdn_image_url(pic, 120, 120)$}", "", R"("https://img01.pic.cdn.test/bao/a.jpg_120x120.jpg")"},
        {"{$qd_cdn_image_url(png, 60, 80)$}", "", R"("https://img01.img.cdn.test/b.png_60x80.jpg")"},
        {"{$qd_cdn_image_url(pic, 120)$}", "", R"("https://img01.pic.cdn.test/bao/a.jpg_310x310.jpg")"},
        {"{$qd_cdn_image_url(other, 120, 120)$}", "", R"("https://img01.example.test/a.jpg_310x310.jpg")"},
        {"{$items[1]$$title$}", "", R"("two")"},
        {"{$items[5]$$title$}", "", nullptr},
        {"{$items[0]$}", "", R"("a member named so")"},
        {"{$data$$list$$[0]$$pic@local$}", "@local", R"("p0")"},
        {"{$data$$list$$[0]$$pic$$deeper$}", "", nullptr},
        {"{$loop$} {$a$}", "", R"("{$a$} x")"},  // values written into a text are not read again
        {"no placeholder {$", "", R"("no placeholder {$")"},
    };
    // Each case uses a fresh document with an extra "kept" member, showing that the pass touches
    // only the placeholder member and leaves its input as it was.
    for (const Case& c : cases) {
        Value document = Value::dictionary({{"v", Value(c.value)}, {"kept", Value(1)}});
        Value result = substituted(document, data, c.suffix);
        EXPECT_EQ(result["kept"], Value(1)) << c.value;
        // Function names ignore case, and an unknown function yields the plain value; an @local
        // suffix counts for the pass only inside the parentheses. qd_cdn_image_url swaps the _WxH
        // size for the two numbers and ends in .jpg, while one number or a host outside the CDN
        // suffixes leaves the URL. A member literally named items[0] wins over indexing, and an
        // index past the end removes the member.
        if (c.expected) EXPECT_EQ(result["v"], json(c.expected)) << c.value << " " << c.suffix;
        else EXPECT_FALSE(result.dictionaryPtr()->contains("v")) << c.value << " " << c.suffix;
        EXPECT_EQ(document["v"], Value(c.value)) << "the input is left as it was";
    }
}

TEST_F(TemplateLanguageTest, SubstitutionWalksObjectsButNotStringsInArrays) {
    const Value data = json(R"({"a": "A", "url": "http://127.0.0.1/x"})");
    // Strings placed directly in arrays are never substituted, while objects inside arrays, even
    // inside nested arrays, are.
    const Value document = json(R"({
        "object": {"v": "{$a$}", "inner": {"w": "{$a@local$}"}},
        "list": [{"v": "{$a$}"}, "{$url$}", ["{$url$}", {"v": "{$url$}"}], 7],
        "urls": ["{$url$}", "{$url$}"]})");
    // The deep copy lets the final check prove that none of the passes changed the input document.
    const Value copy = document.deepCopy();
    for (const char* suffix : {"@initial", "@local", ""}) {
        Value result = substituted(document, data, suffix);
        EXPECT_EQ(result["urls"], json(R"(["{$url$}", "{$url$}"])")) << suffix;
        EXPECT_EQ(result["list"][1], Value("{$url$}")) << suffix;
    }
    EXPECT_EQ(substituted(document, data, ""), json(R"({
        "object": {"v": "A", "inner": {"w": "A"}},
        "list": [{"v": "A"}, "{$url$}", ["{$url$}", {"v": "http://127.0.0.1/x"}], 7],
        "urls": ["{$url$}", "{$url$}"]})"));
    // In an "@local" pass the unmarked {$a$} stays as written and only the @local placeholder is
    // filled.
    EXPECT_EQ(substituted(document, data, "@local")["object"], json(R"({"v": "{$a$}", "inner": {"w": "A"}})"));
    EXPECT_EQ(document, copy);

    // Data that is an array is indexed from its root.
    Value fromArray = substituted(json(R"({"v": "{$[1]$$t$}", "w": "{$t$}"})"), json(R"([{"t": 0}, {"t": "second"}])"), "");
    EXPECT_EQ(fromArray, json(R"({"v": "second"})"));
}

TEST_F(TemplateLanguageTest, TemplateExpansion) {
    const Value templates = json(R"({
        "row": {"QDTableRow": {"_url": "{$items[#n]$$url$}", "_target": "plain [#n]"}},
        "cell": {"QDViewItem": {"_url": "{$$#0[#n]$$url$}", "_target": "{$t$}$#1", "_trackCode": "$#0 [#n]",
                                "*_list": ["{$$#0$}", {"k": "{$x$}$#1[#n]"}]}},
        "many": {"v": "{$x$}$#10|$#1"},
        "chain": {"v": "{$x$}$#0"},
        "nested": {"inner": "{#row#}", "list": ["{#row#}"]},
        "group": {"title": {"v": "{$title$}"}},
        "text": "{$a$}"})");
    const Value document = json(R"({
        "_sections": [{"QDTableSection": {"_rows": ["{#row#}", "{#row#}", "{#missing#}", "{#row#}"]}}],
        "cell": "{#cell(goods, 2)#}",
        "cell2": "{#cell( shoes ,3 )#}",
        "many": "{#many(a, b)#}",
        "chain": "{#chain($#1, z)#}",
        "nested": "{#nested#}",
        "grouped": "{#group$$title#}",
        "text": "{#text#}",
        "missing": "{#missing#}",
        "notAReference": "{#row#} ",
        "number": 5})");
    const Value copy = document.deepCopy();
    Value result = expanded(document, templates);
    EXPECT_EQ(document, copy) << "the input is left as it was";

    const Value rows = result["_sections"][0]["QDTableSection"]["_rows"];
    // The missing reference is dropped from the array, so four references give three rows; [#n]
    // counts uses of the same reference text, giving 0, 1 and 2.
    ASSERT_EQ(rows.count(), 3u) << "a missing template is left out of an array";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]["QDTableRow"]["_url"], Value("{$items[" + std::to_string(i) + "]$$url$}"));
        EXPECT_EQ(rows[i]["QDTableRow"]["_target"], Value("plain [#n]")) << "markers only in placeholder texts";
    }
    // The arguments goods and 2 replace $#0 and $#1, and [#n] becomes 0, but only in texts holding
    // a placeholder: "_trackCode" has none and keeps its markers, and the string directly inside
    // "*_list" is not walked, while the object beside it is.
    EXPECT_EQ(result["cell"], json(R"({"QDViewItem": {"_url": "{$goods[0]$$url$}", "_target": "{$t$}2",
        "_trackCode": "$#0 [#n]", "*_list": ["{$$#0$}", {"k": "{$x$}2[0]"}]}})"));
    EXPECT_EQ(result["cell2"]["QDViewItem"]["_url"], Value("{$shoes[0]$$url$}")) << "arguments are trimmed";
    // "$#10" begins with the marker of argument 1, so with the arguments a and b it reads b
    // followed by 0.
    EXPECT_EQ(result["many"], json(R"({"v": "{$x$}b0|b"})")) << "the marker of 1 also matches the start of 10";
    // An argument is written in once and not scanned again, so an argument of $#1 stays as $#1.
    EXPECT_EQ(result["chain"], json(R"({"v": "{$x$}$#1"})")) << "an argument is not read again for markers";
    // References inside a template's own content are not expanded in the same pass.
    EXPECT_EQ(result["nested"], json(R"({"inner": "{#row#}", "list": ["{#row#}"]})"));
    // "group$$title" follows a key path through the templates; a template that is a plain string
    // comes through as that string.
    EXPECT_EQ(result["grouped"], json(R"({"v": "{$title$}"})"));
    EXPECT_EQ(result["text"], Value("{$a$}"));
    EXPECT_FALSE(result.dictionaryPtr()->contains("missing")) << "a missing template is left out of an object";
    // The trailing space makes the text something other than a reference, so it stays as written.
    EXPECT_EQ(result["notAReference"], Value("{#row#} "));
    EXPECT_EQ(result["number"], Value(5));

    // Expanded and then substituted, the three rows take the three items.
    const Value data = json(R"({"items": [{"url": "u0"}, {"url": "u1"}, {"url": "u2"}]})");
    // After expansion the rows name items[0], items[1] and items[2], so substitution gives each
    // row its own item, and each built object answers url with u0, u1 or u2.
    Value filled = substituted(result, data, "");
    Array made = NSArrayPageView::toObjectArray(*filled["_sections"][0]["QDTableSection"]["_rows"].arrayPtr());
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(made[i].object()->valueForKey("url"), Value("u" + std::to_string(i)));
}

TEST_F(TemplateLanguageTest, ContextsCountPerReferenceText) {
    const Value templates = json(R"({"row": {"v": "{$i[#n]$}"}})");
    Value contexts = Value::dictionary();
    // Counters are kept per exact reference text: "{#row#}" and "{#row()#}" count apart, so the
    // second {#row#} gets index 1 while {#row()#} gets 0 and records one empty argument.
    Array first = NSArrayPageView::updateWithPageTemplateTemplateContexts(
        *json(R"(["{#row#}", "{#row()#}", "{#row#}"])").arrayPtr(), templates, contexts);
    EXPECT_EQ(Value(first), json(R"([{"v": "{$i[0]$}"}, {"v": "{$i[0]$}"}, {"v": "{$i[1]$}"}])"));
    EXPECT_EQ(contexts["{#row#}"], json(R"({"_template_count": 2})"));
    EXPECT_EQ(contexts["{#row()#}"], json(R"({"_template_argument": [""], "_template_count": 1})"));

    // A table given again goes on counting; a pass without one starts at 0.
    Array again = NSArrayPageView::updateWithPageTemplateTemplateContexts(*json(R"(["{#row#}"])").arrayPtr(), templates,
                                                                           contexts);
    EXPECT_EQ(Value(again), json(R"([{"v": "{$i[2]$}"}])"));
    Array fresh = NSArrayPageView::updateWithPageTemplateTemplateContexts(*json(R"(["{#row#}"])").arrayPtr(), templates);
    EXPECT_EQ(Value(fresh), json(R"([{"v": "{$i[0]$}"}])"));

    Dictionary context;
    // Each call adds 1 to _template_count, so two calls on an empty dictionary leave 2.
    NSMutableDictionaryPageKit::updateAsPageTemplateContext(context);
    NSMutableDictionaryPageKit::updateAsPageTemplateContext(context);
    EXPECT_EQ(context.get("_template_count"), Value(2));
}

TEST_F(TemplateLanguageTest, KeyPathTexts) {
    const Value data = json(R"({"data": {"total": 25, "list": [1, 2]}, "total": "member"})");
    struct Case {
        const char* keyPath;
        const char* expected;  // JSON, or nullptr for nothing
    };
    // A text without placeholders comes back as itself, not as the member it names; a whole
    // placeholder keeps its value's type, mixed text becomes a string, any missing part gives nil,
    // and functions are not evaluated here.
    const Case cases[] = {
        {"total", R"("total")"},
        {"{$data$$total$}", "25"},
        {"{$data$$list$}", "[1, 2]"},
        {"{$data$$total$} items of {$total$}", R"("25 items of member")"},
        {"{$data$$missing$}", nullptr},
        {"{$data$$total$}{$missing$}", nullptr},
        {"{$url_encode(total)$}", nullptr},  // no functions here
    };
    for (const Case& c : cases) {
        Value value = NSDictionaryPageView::getValueForKeyPath(*data.dictionaryPtr(), c.keyPath);
        if (c.expected) EXPECT_EQ(value, json(c.expected)) << c.keyPath;
        else EXPECT_TRUE(value.isNil()) << c.keyPath;
    }
}

TEST_F(TemplateLanguageTest, TextAnalysis) {
    using namespace NSStringPageKit;
    // "{$$}" has a separate opener and closer; in "{$}" they would have to share one $, and a
    // closer placed before an opener does not count.
    EXPECT_TRUE(isNeedSubstitutedValue("{$$}"));
    EXPECT_FALSE(isNeedSubstitutedValue("{$}"));
    EXPECT_FALSE(isNeedSubstitutedValue("$}{$x"));
    // The unclosed "{$z" at the end is not returned.
    EXPECT_EQ(getAllNeedSubstitutedParts("a{$x$}b{$y@local$}{$z"), (std::vector<std::string>{"{$x$}", "{$y@local$}"}));
    EXPECT_TRUE(hasLocationSuffix("{$name@local$}", "@local"));
    EXPECT_FALSE(hasLocationSuffix("{$name@local$}", "@initial"));
    // The suffix counts only inside a text that also has the "{$" opener.
    EXPECT_FALSE(hasLocationSuffix("@local$}", "@local"));
    // Components are split at "$$", and the location suffix is dropped from the last one.
    EXPECT_EQ(valueKeyPathComponents("{$data$$list$$[0]$$pic@local$}"),
              (std::vector<std::string>{"data", "list", "[0]", "pic"}));
    std::string key;
    int64_t index = -1;
    splitArrayKeyComponentKeyIndex("items[12]", key, index);
    EXPECT_EQ(key, "items");
    EXPECT_EQ(index, 12);
    // A bracket with no key in front gives an empty key, and a non-numeric index is read as 0.
    splitArrayKeyComponentKeyIndex("[x]", key, index);
    EXPECT_EQ(key, "");
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(isNeedEvaluatedValue("{$f(a)$}"));
    EXPECT_FALSE(isNeedEvaluatedValue("{$f)a($}"));
    // The method name comes back lowercased.
    EXPECT_EQ(evaluatedMethod("{$Qd_CDN_Image_URL(pic, 1, 2)$}"), "qd_cdn_image_url");
    // The target is the first argument, trimmed and wrapped as a placeholder that keeps its
    // suffix; the arguments are the rest, trimmed of spaces and line breaks.
    EXPECT_EQ(evaluatedTarget("{$f( pic@local , 1)$}"), "{$pic@local$}");
    EXPECT_EQ(evaluatedArguments("{$f(pic, 1,\n 2)$}"), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(evaluatedArguments("{$f(pic)$}").empty());
    // A ")" before "(" gives no argument list at all (nullopt), unlike "{#row()#}", which gives
    // one empty argument.
    EXPECT_EQ(templateArguments("{#a)(b#}"), std::nullopt);
    // The key path stops before the argument list.
    EXPECT_EQ(templateKeyPathComponents("{#group$$cell(x, y)#}"), (std::vector<std::string>{"group", "cell"}));
    EXPECT_TRUE(isNeedSubstitutedTemplate("{##}"));
    EXPECT_FALSE(isNeedSubstitutedTemplate("{#}"));
    // The host is matched against the configured suffixes ignoring case; a host that only holds a
    // suffix somewhere in the middle fails, as does text that is not a URL.
    EXPECT_TRUE(isQuendaCDNImageURL("http://IMG01.PIC.CDN.TEST/a.jpg"));
    EXPECT_FALSE(isQuendaCDNImageURL("http://pic.cdn.test.example/a.jpg"));
    EXPECT_FALSE(isQuendaCDNImageURL("not a url"));
    // The trailing _WxH.jpg size part is cut off; a path without one comes back unchanged.
    EXPECT_EQ(removeQuendaImageURLSizeSuffix("x/a.jpg_1x1.jpg"), "x/a.jpg");
    EXPECT_EQ(removeQuendaImageURLSizeSuffix("x/a.gif"), "x/a.gif");
}
