// The class-object notation: which objects a page document makes, how attributes reach
// them, and how texts become colours, fonts, insets, sizes and images.
#include <filesystem>

#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "PageKitTestSupport.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/TableFramework/Style/FourBorderStyle.h"
#include "Platform/TableFramework/Style/PartStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Views/StyledView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

using NotationTest = PageKitTest;

// Expected CGColor channels for expectColor, each on the 0 to 1 scale that CGColor() reports, so
// "rgba_51,…" is written here as 0.2 and not 51.
struct ColorComponents {
    double red, green, blue, alpha;
};

// Checks that a colour exists and that all four channels match exactly. The context text is added
// to every failure so a table row can be told apart. ASSERT_TRUE only leaves this helper, so the
// calling test goes on after a missing colour.
void expectColor(const std::shared_ptr<UIColor>& color, ColorComponents expected, const std::string& context) {
    ASSERT_TRUE(color) << context;
    const auto& c = color->CGColor();
    EXPECT_DOUBLE_EQ(c.red, expected.red) << context;
    EXPECT_DOUBLE_EQ(c.green, expected.green) << context;
    EXPECT_DOUBLE_EQ(c.blue, expected.blue) << context;
    EXPECT_DOUBLE_EQ(c.alpha, expected.alpha) << context;
}

}  // namespace

// The fixture starts the application at 1.2.3. Per the file's comment the kit is 2.0, so
// "_minimumVersion" 2.1 fails while "_maximumVersion" "2" passes (2 ≥ 2.0), and
// "_maximumAppVersion" 1.2 fails against 1.2.3.
TEST_F(NotationTest, ClassObjectsMakeOnlyDocumentClassesThatPassTheirGates) {
    // The running application is 1.2.3; the page kit is 2.0.
    struct Case {
        const char* document;
        bool made;
    };
    // A class object needs exactly one key; the empty and two-key documents make nothing. Gates
    // are checked only on table rows, sections, view items and layouts. Pages, page tables, views,
    // styles, shapes and data items are made whatever their gate keys say. Attributes that are not
    // a dictionary still make the row.
    const Case cases[] = {
        {R"({"QDTableRow": {}, "QDTableSection": {}})", false},
        {R"({})", false},
        {R"({"QDNoSuchRow": {}})", false},
        {R"({"UIViewController": {}})", false},  // registered, but a screen
        {R"({"QDGlobal": {}})", false},          // registered, but a service
        {R"({"URLCache": {}})", false},
        {R"({"QDTableRow": {"_minimumVersion": "2.0"}})", true},
        {R"({"QDTableRow": {"_minimumVersion": "2.1"}})", false},
        {R"({"QDTableRow": {"_minimumVersion": 2.1}})", false},
        {R"({"QDTableRow": {"_maximumVersion": "1.9"}})", false},
        {R"({"QDTableRow": {"_maximumVersion": "2"}})", true},
        {R"({"QDTableRow": {"_minimumAppVersion": "1.3"}})", false},
        {R"({"QDTableRow": {"_maximumAppVersion": "1.3"}})", true},
        {R"({"QDTableRow": {"_maximumAppVersion": "1.2"}})", false},
        {R"({"QDTableRow": {"_minimumAppVersion": "1.2.3", "_maximumAppVersion": "1.2.3"}})", true},
        {R"({"QDTableRow": {"_minimumVersion": "0", "_maximumVersion": "", "_minimumAppVersion": "x"}})", true},
        {R"({"QDTableSection": {"_minimumVersion": "9"}})", false},
        {R"({"QDViewItem": {"_maximumVersion": "1.0"}})", false},
        {R"({"QDLayout": {"_minimumAppVersion": "3"}})", false},
        {R"({"QDTableRow": "not attributes"})", true},
        {R"({"QDPage": {"_minimumVersion": "3.0"}})", true},  // pages are gated when shown
        {R"({"QDPageTable": {"_minimumAppVersion": "9"}})", true},
        {R"({"UILabel": {"_minimumVersion": "9"}})", true},  // views have no gates
        {R"({"SolidFillStyle": {}})", true},
        {R"({"RoundedRectangleShape": {}})", true},
        {R"({"QDWapItem": {}})", true},
    };
    // make() returns nullptr for refused documents, so comparing with nullptr is the whole check
    // for each case.
    for (const Case& c : cases) EXPECT_EQ(make(c.document) != nullptr, c.made) << c.document;

    // A page made past its gate is not refused here; it reports isSupported() false, which the
    // caller checks before showing it.
    auto page = makeAs<QDPage>(R"({"QDPage": {"_minimumVersion": "3.0"}})");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isSupported());
    // 2.5 is above the kit's 2.0, so the page is made but not supported; the next page passes both
    // gates exactly at 2.0 and 1.2.3.
    EXPECT_FALSE(makeAs<QDPage>(R"({"QDPage": {"_minimumVersion": "2.5"}})")->isSupported());
    EXPECT_TRUE(
        makeAs<QDPage>(R"({"QDPage": {"_minimumVersion": "2.0", "_minimumAppVersion": "1.2.3"}})")->isSupported());
    EXPECT_FALSE(makeAs<QDPage>(R"({"QDPage": {"_minimumAppVersion": "1.3"}})")->isSupported());
}

// App versions compare component by component: 1.10 counts as above 1.9. Yet the table below reads
// "1.10" as the number 1.1, which is below 1.9. So the app gate cannot be comparing these numbers.
TEST_F(NotationTest, VersionsCompareComponentByComponent) {
    // Writes a new bundle folder with CFBundleVersion 1.9 and switches resources to it, so
    // QDPageUtil::applicationVersion() now answers "1.9".
    runApplicationVersion("1.9");
    EXPECT_EQ(make(R"({"QDTableRow": {"_minimumAppVersion": "1.10"}})"), nullptr);
    EXPECT_NE(make(R"({"QDTableRow": {"_maximumAppVersion": "1.10"}})"), nullptr);
    EXPECT_FALSE(makeAs<QDPage>(R"({"QDPage": {"_minimumAppVersion": "1.10"}})")->isSupported());

    // The version numbers themselves are read as the notation defines them.
    struct Case {
        const char* text;
        float number;
    };
    // Texts that do not parse read as 0, and so do empty texts. A trailing dot is dropped ("3." →
    // 3). Parts after the first follow the point in order ("2.1.3" → 2.13).
    const Case numbers[] = {{"", 0}, {"2", 2}, {"2.0", 2}, {"2.1.3", 2.13f}, {"1.10", 1.1f}, {"3.", 3}, {"abc", 0}};
    for (const Case& c : numbers) EXPECT_FLOAT_EQ(QDPageUtil::versionNumberFromString(c.text), c.number) << c.text;
}

// Six elements go in and five come out. The unknown class object is dropped, the made rows keep
// their relative order, and texts, numbers and nested arrays pass through as they are.
TEST_F(NotationTest, ArraysKeepTheObjectsMadeInOrderAndOtherElements) {
    Value rows = test_support::json(R"([
        {"QDTableRow": {"_url": "first"}},
        {"QDNoSuchRow": {"_url": "second"}},
        {"QDTableRow": {"_url": "third"}},
        "text", 5, ["nested"]
    ])");
    // The elements are read through arrayPtr(), so the JSON text above must stay an array.
    Array objects = NSArrayPageView::toObjectArray(*rows.arrayPtr());
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0].objectAs<QDTableRow>()->url(), "first");
    EXPECT_EQ(objects[1].objectAs<QDTableRow>()->url(), "third");
    EXPECT_EQ(objects[2], Value("text"));
    EXPECT_EQ(objects[3], Value(5));
    EXPECT_TRUE(objects[4].isArray());
}

// Page objects read only "_"-prefixed keys; views read only plain keys. Each class ignores the
// other form, so the same word can appear in both without conflict.
TEST_F(NotationTest, DashKeysReachPageObjectsAndPlainKeysEverythingElse) {
    auto row = makeAs<QDTableRow>(R"({"QDTableRow": {"url": "plain", "_target": "dash", "text": "ignored"}})");
    ASSERT_TRUE(row);
    // url stays unset, not empty: an ignored key leaves the optional empty.
    EXPECT_EQ(row->url(), std::nullopt) << "a plain key on a page object is ignored";
    EXPECT_EQ(row->target(), "dash");

    auto label = makeAs<UILabel>(R"({"UILabel": {"_text": "dash", "numberOfLines": 3}})");
    ASSERT_TRUE(label);
    // The label's text starts empty, and the ignored "_text" leaves it so; numberOfLines shows a
    // plain key on the same object still applies.
    EXPECT_EQ(label->text(), "") << "a dash key on a view is ignored";
    EXPECT_EQ(label->numberOfLines(), 3);
    EXPECT_EQ(makeAs<UILabel>(R"({"UILabel": {"text": "plain"}})")->text(), "plain");

    // Data items take plain keys, after their own defaults.
    auto item = makeAs<QDWapItem>(R"({"QDWapItem": {"title": "标题", "_title": "dash"}})");
    ASSERT_TRUE(item);
    // The plain "title" wins over the "_title" sitting beside it, because data items read plain
    // keys like views do.
    EXPECT_EQ(item->title(), "标题");
}

// A key starting "*_" stores its JSON value untouched. Placeholders such as "{$x$}" and a nested
// class object stay unmade text for later filling.
TEST_F(NotationTest, RawNullAndMisfitMembers) {
    // A raw member is kept exactly as the JSON has it; the same object under a key that
    // is not raw is read as a class object and makes nothing.
    auto page = makeAs<QDPage>(R"({"QDPage": {
        "*_extraInfo": {"a": 1, "list": ["{$x$}"]},
        "*_itemObjectTemplate": {"QDWapItem": {"title": "{$title$}"}}}})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->extraInfo(), test_support::json(R"({"a": 1, "list": ["{$x$}"]})"));
    EXPECT_EQ(page->itemObjectTemplate(), test_support::json(R"({"QDWapItem": {"title": "{$title$}"}})"));
    // With both the raw and the non-raw key present, extraInfo ends nil. Adding a plain
    // "_extraInfo" beside a raw one therefore loses the raw value.
    page = makeAs<QDPage>(R"({"QDPage": {"*_extraInfo": {"a": 1}, "_extraInfo": {"a": 1}}})");
    EXPECT_TRUE(page->extraInfo().isNil());
    // A raw member given a text is not kept either; extraInfo stays nil.
    EXPECT_TRUE(makeAs<QDPage>(R"({"QDPage": {"*_extraInfo": "a text"}})")->extraInfo().isNil());

    // Each member shows one rule for mismatched values. A null keeps the default, and an object
    // given for a number leaves 0. A rate of 0 is raised to 1. A numeric text converts ("25" →
    // 25), and a class object of the wrong class leaves the member null.
    auto table = makeAs<QDPageTable>(R"({"QDPageTable": {
        "_pageSize": null, "_currentPage": {"x": 1}, "_rowItemRate": 0, "_paginationEnabled": true,
        "_navigationTitle": null, "_totalCount": "25", "_titleViewItem": {"QDTableRow": {}}}})");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->pageSize(), 10) << "a null member keeps the default";
    EXPECT_EQ(table->currentPage(), 0) << "an object does not fit a number";
    EXPECT_EQ(table->rowItemRate(), 1) << "a rate below 1 counts as 1";
    EXPECT_TRUE(table->paginationEnabled());
    EXPECT_EQ(table->navigationTitle(), std::nullopt);
    EXPECT_EQ(table->totalCount(), 25);
    EXPECT_EQ(table->titleViewItem(), nullptr) << "a row is no view item";
}

// Every held page object links back to its holder. The title item, header layout and sections
// point to the table, rows to their section, and a row's layout to that row. The top object has no
// holder.
TEST_F(NotationTest, HeldPageObjectsKnowTheirHolder) {
    auto table = makeAs<QDPageTable>(R"({"QDPageTable": {
        "_titleViewItem": {"QDViewItem": {}},
        "_headerLayout": {"QDLayout": {}},
        "_sections": [{"QDTableSection": {"_rows": [{"QDTableRow": {"_layout": {"QDLayout": {}}}}, {"QDTableRow": {}}]}}]}})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->sections().size(), 1u);
    auto section = table->sections()[0];
    ASSERT_EQ(section->rows().size(), 2u);
    EXPECT_EQ(table->titleViewItem()->parentItem(), table.get());
    EXPECT_EQ(table->headerLayout()->parentItem(), table.get());
    EXPECT_EQ(section->parentItem(), table.get());
    for (auto& row : section->rows()) EXPECT_EQ(row->parentItem(), section.get());
    EXPECT_EQ(section->rows()[0]->layout()->parentItem(), section->rows()[0].get());
    EXPECT_EQ(table->parentItem(), nullptr);

    auto* row = section->rows()[1].get();
    // The local section pointer keeps the section alive after the table is released. Its
    // parentItem then reads nullptr, which shows the link does not own the table.
    table.reset();
    EXPECT_NE(row, nullptr);
    EXPECT_EQ(section->parentItem(), nullptr) << "the link does not keep the holder";
}

// View items and layouts keep their whole definition dictionary, gate keys included. Texts such as
// "red" or "fill_parent" are not turned into colours or sizes.
TEST_F(NotationTest, ViewItemsAndLayoutsKeepTheirDefinition) {
    Value definition = test_support::json(R"({"_maximumVersion": "2.0", "textColor": "red", "_width": "fill_parent"})");
    auto item = makeAs<QDViewItem>(JSON::write(Value::dictionary({{"QDViewItem", definition}})));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->viewAttributes(), definition) << "kept as received, texts not normalised";
    EXPECT_EQ(item->maximumVersion(), "2.0");

    auto layout = makeAs<QDLayout>(R"({"QDLayout": {"_minimumVersion": "1.0", "color": "red"}})");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->viewAttributes(), test_support::json(R"({"_minimumVersion": "1.0", "color": "red"})"));
    EXPECT_EQ(layout->minimumVersion(), "1.0");
    EXPECT_TRUE(layout->layoutContent().isNil());

    // A layout whose content comes from a data URL takes only the definition and the URL.
    Value deferred = test_support::json(R"({"_dataURL": "http://127.0.0.1/data", "_minimumVersion": "1.0"})");
    // Once "_dataURL" is present, the layout stores the whole definition as its content. It sets
    // no view attributes and no gate fields, not even the "_minimumVersion" inside that
    // definition.
    layout = makeAs<QDLayout>(JSON::write(Value::dictionary({{"QDLayout", deferred}})));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->layoutContent(), deferred);
    EXPECT_EQ(layout->dataURL(), "http://127.0.0.1/data");
    EXPECT_EQ(layout->minimumVersion(), std::nullopt);
    EXPECT_TRUE(layout->viewAttributes().isNil());
    // An empty "_dataURL" counts as absent, so no content is kept.
    EXPECT_TRUE(makeAs<QDLayout>(R"({"QDLayout": {"_dataURL": ""}})")->layoutContent().isNil());
}

// "rgba_" takes exactly four numbers. Colour channels are divided by 255 and alpha is taken as is,
// so 51,102,255 gives 0.2, 0.4, 1. Only lowercase names are recognised, and hex and empty texts
// give nullptr.
TEST_F(NotationTest, ColoursFromText) {
    struct Case {
        const char* text;
        bool made;
        ColorComponents color;
    };
    const Case cases[] = {
        {"rgba_255,0,0,1", true, {1, 0, 0, 1}},
        {"rgba_0,0,0,0.5", true, {0, 0, 0, 0.5}},
        {"rgba_51,102,255,1", true, {0.2, 0.4, 1, 1}},
        {"rgba_255,0,0", false, {}},
        {"rgba_255,0,0,1,1", false, {}},
        {"#ff0000", false, {}},
        {"Red", false, {}},
        {"", false, {}},
        {"clear", true, {0, 0, 0, 0}},
        {"orange", true, {1, 0.5, 0, 1}},
        {"white", true, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto color = QDPageUtil::colorFromString(c.text);
        EXPECT_EQ(color != nullptr, c.made) << c.text;
        if (c.made) expectColor(color, c.color, c.text);
    }
}

// fontFromString always returns a font. The "bold_" prefix sets bold, and the rest is read as the
// point size; text that is not a number gives size 0.
TEST_F(NotationTest, FontsFromText) {
    struct Case {
        const char* text;
        bool bold;
        double size;
    };
    const Case cases[] = {{"bold_15", true, 15}, {"15", false, 15}, {"14.5", false, 14.5}, {"x", false, 0},
                          {"bold_", true, 0},    {"", false, 0}};
    for (const Case& c : cases) {
        auto font = QDPageUtil::fontFromString(c.text);
        ASSERT_TRUE(font) << c.text;
        EXPECT_EQ(font->isBold(), c.bold) << c.text;
        EXPECT_DOUBLE_EQ(font->pointSize(), c.size) << c.text;
    }
}

// normalizeValueForKey turns a text into the type its key expects and leaves keys with no rule
// unchanged. An unusable value returns nullopt, and the setter then skips the key.
TEST_F(NotationTest, ValuesAreNormalisedByTheirKey) {
    auto view = std::make_shared<UIView>();
    auto normalized = [&](const NSObject& receiver, Value value, std::string_view key) {
        return NSObjectPageView::normalizeValueForKey(receiver, value, key);
    };
    auto insets = normalized(*view, Value("{1,2,3,4}"), "margin")->objectAs<NSValue>();
    ASSERT_TRUE(insets);
    EXPECT_EQ(insets->UIEdgeInsetsValue(), UIEdgeInsetsMake(1, 2, 3, 4));
    EXPECT_EQ(normalized(*view, Value("{ 1.5 , 2 }"), "_size")->objectAs<NSValue>()->CGSizeValue(), CGSizeMake(1.5, 2));
    EXPECT_EQ(normalized(*view, Value("{10,20}"), "shadowOffset")->objectAs<NSValue>()->CGSizeValue(), CGSizeMake(10, 20));
    // Geometry texts need braces. "{a,b}" gives a size and "{top,left,bottom,right}" gives insets.
    // A text without braces or with the wrong count gives a zero value, not nullopt.
    EXPECT_EQ(normalized(*view, Value("10,20"), "size")->objectAs<NSValue>()->CGSizeValue(), CGSizeMake(0, 0));
    EXPECT_EQ(normalized(*view, Value("{1,2,3}"), "inset")->objectAs<NSValue>()->UIEdgeInsetsValue(), UIEdgeInsetsZero);

    // Only a FourBorderStyle reads its edges as colours.
    auto border = std::make_shared<FourBorderStyle>();
    // "left" becomes a colour only on a FourBorderStyle; on a plain view the text passes through
    // unchanged.
    expectColor(normalized(*border, Value("red"), "left")->objectAs<UIColor>(), {1, 0, 0, 1}, "left");
    EXPECT_EQ(normalized(*view, Value("red"), "left"), Value("red"));
    EXPECT_EQ(normalized(*view, Value("text"), "title"), Value("text"));
    EXPECT_EQ(normalized(*view, Value(3), "tag"), Value(3));

    // Keys of colours, fonts, geometry and images take texts; "style" takes class objects.
    for (const char* key : {"textColor", "voz", "font", "padding", "minSize", "image"})
        EXPECT_EQ(normalized(*border, Value(5), key), std::nullopt) << key;
    EXPECT_EQ(normalized(*view, Value("text"), "style"), std::nullopt);

    // The unusable 7 is skipped, so bottom stays nullptr; "width" has no conversion rule and the
    // number is stored directly.
    auto border2 = makeAs<FourBorderStyle>(R"({"FourBorderStyle": {"voz": "rgba_0,0,255,1", "bottom": 7, "width": 2}})");
    ASSERT_TRUE(border2);
    expectColor(border2->voz(), {0, 0, 1, 1}, "voz");
    EXPECT_EQ(border2->bottom(), nullptr);
    EXPECT_DOUBLE_EQ(border2->width(), 2);

    // A label starts white.
    auto label = makeAs<UILabel>(R"({"UILabel": {"font": "bold_15", "backgroundColor": 12, "shadowOffset": "{1,2}"}})");
    // The number for backgroundColor is skipped, which keeps the label's white default.
    // shadowOffset takes the "{w,h}" size text.
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->font()->isBold());
    expectColor(label->backgroundColor(), {1, 1, 1, 1}, "a number is no colour text: skipped");
    EXPECT_EQ(label->shadowOffset(), CGSizeMake(1, 2));
    // Here the colour text fails to parse, yet the background ends nullptr rather than white. A
    // failed parse therefore replaces the default, unlike the skipped number above.
    label = makeAs<UILabel>(R"({"UILabel": {"backgroundColor": "#ff0000"}})");
    EXPECT_EQ(label->backgroundColor(), nullptr) << "a colour text that does not parse sets no colour";

    // Class objects nest through "style". The outer StyledView gets a PartStyle whose own "style"
    // becomes a SolidFillStyle with a converted colour.
    auto styled = makeAs<StyledView>(R"({"StyledView": {"style": {"PartStyle": {"name": "fill",
                                        "style": {"SolidFillStyle": {"color": "rgba_0,255,0,1"}}}}}})");
    ASSERT_TRUE(styled);
    auto part = std::dynamic_pointer_cast<PartStyle>(styled->style());
    ASSERT_TRUE(part);
    auto fill = std::dynamic_pointer_cast<SolidFillStyle>(part->style());
    ASSERT_TRUE(fill);
    expectColor(fill->color(), {0, 1, 0, 1}, "fill");
}

TEST_F(NotationTest, ImagesOnlyFromMemoryAndTheApplicationsOwnFiles) {
    namespace fs = std::filesystem;
    const std::string picture = ApplicationEnvironment::resourcesDirectory() + "/common_error.png";
    const std::string documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask).front();
    // The same picture is copied inside the documents folder and into the home. The bundle folder
    // sits under that home, so home/outside.png is a real file one level above it.
    fs::copy_file(picture, documents + "/inside.png");
    fs::copy_file(picture, home.path() + "/outside.png");

    auto view = std::make_shared<UIView>();
    auto image = [&](const char* url) {
        return NSObjectPageView::normalizeValueForKey(*view, Value(url), "image")->objectAs<UIImage>();
    };
    EXPECT_TRUE(image("bundle://common_error.png"));
    EXPECT_TRUE(image("documents://inside.png"));
    EXPECT_FALSE(image("documents://../outside.png"));
    EXPECT_FALSE(image("bundle://../outside.png"));
    EXPECT_FALSE(image("http://127.0.0.1:9/not-in-memory.png"));

    auto imageView = makeAs<UIImageView>(R"({"UIImageView": {"image": "bundle://common_error.png",
                                                            "highlightedImage": "documents://missing.png"}})");
    ASSERT_TRUE(imageView);
    ASSERT_TRUE(imageView->image());
    // 100 is the width of common_error.png as copied from the repository's resources into the test
    // bundle.
    EXPECT_DOUBLE_EQ(imageView->image()->size().width, 100);
    // A missing documents file leaves highlightedImage nullptr rather than failing the whole view.
    EXPECT_EQ(imageView->highlightedImage(), nullptr);
}
