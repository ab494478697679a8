// The view properties page documents set by name: colours, fonts, images, geometry
// carried as NSValue, alignment and content mode. A value of the wrong kind leaves
// the property as it was.
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGeometryStrings.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "UIKitTestSupport.h"

namespace {

using PropertiesByNameTest = UIKitTest;

// Objects compare by isEqual (a geometry value read back is a new NSValue), the rest by value.
bool sameAsSet(const Value& a, const Value& b) {
    if (a.isObject() && b.isObject()) return a.object()->isEqual(b.object());
    // Plain values, and an object compared with a plain value, fall back to Value's ==.
    return a == b;
}

}  // namespace

// For each property: set a value of the right kind and read it back, then set each wrong kind and
// the null value, checking after each that the first value is still there.
TEST_F(PropertiesByNameTest, ViewPropertiesTakeTheirKindAndKeepTheirValueAgainstOthers) {
    Value red(UIColor::redColor());
    Value font(UIFont::boldSystemFontOfSize(15));
    Value image(UIImage::imageWithCGImage(CGImage::createFilled(4, 4, {0, 255, 0, 255})));
    Value size(NSValue::valueWithCGSize({320, 960}));
    Value point(NSValue::valueWithCGPoint({0, 40}));
    Value rect(NSValue::valueWithCGRect(CGRectMake(5, 6, 70, 80)));
    Value insets(NSValue::valueWithUIEdgeInsets(UIEdgeInsetsMake(10, 0, 20, 0)));
    // The wrong kinds include strings in the geometry text form, NSValues of other geometry, plain
    // numbers and the empty Value(); none of them is converted into the property's type.
    struct Row {
        const char* className;
        const char* key;
        Value value;
        std::vector<Value> wrongKinds;  // each leaves the value in place
    } rows[] = {
        {"UIView", "backgroundColor", red, {Value("red"), Value(3), font}},
        {"UIView", "contentMode", Value(UIViewContentModeCenter), {Value::array({}), Value::dictionary()}},
        {"UIView", "frame", rect, {size, Value("{{5,6},{70,80}}"), Value(), Value(12)}},
        {"UIView", "center", point, {rect, Value("{0,40}")}},
        {"UILabel", "font", font, {Value("bold_15"), Value(15), red}},
        {"UILabel", "textColor", red, {Value("rgba_255,0,0,1"), image}},
        {"UILabel", "highlightedTextColor", red, {Value(1)}},
        {"UILabel", "shadowColor", red, {Value("black")}},
        {"UILabel", "shadowOffset", size, {insets, Value("{1,1}"), Value()}},
        {"UILabel", "textAlignment", Value(UITextAlignmentCenter), {Value::array({2}), red}},
        {"UILabel", "lineBreakMode", Value(UILineBreakModeWordWrap), {Value::dictionary()}},
        {"UIButton", "contentEdgeInsets", insets, {rect, Value("{10,0,20,0}")}},
        {"UIButton", "titleEdgeInsets", insets, {size}},
        {"UIButton", "imageEdgeInsets", insets, {Value(4)}},
        {"UIButton", "backgroundColor", red, {Value("clear")}},  // inherited from the view
        {"UIImageView", "image", image, {Value("bundle://image.png"), red}},
        {"UIImageView", "highlightedImage", image, {Value(1)}},
        {"UIImageView", "contentMode", Value(UIViewContentModeTopLeft), {Value::array({})}},
        {"UITextField", "font", font, {Value("14")}},
        {"UITextField", "textColor", red, {Value("gray")}},
        {"UITextField", "textAlignment", Value(UITextAlignmentRight), {font}},
        {"UITextField", "background", image, {Value("image")}},
        {"UITextField", "disabledBackground", image, {red}},
        {"UIScrollView", "contentSize", size, {point, Value("{320,960}"), Value(320)}},
        {"UIScrollView", "contentInset", insets, {size, Value()}},
        {"UIScrollView", "contentOffset", point, {size}},
        {"UIScrollView", "scrollIndicatorInsets", insets, {rect}},
        {"UITableView", "separatorColor", red, {Value("red")}},
        {"UITableView", "contentSize", size, {insets}},  // inherited from the scroll view
        {"UITableView", "backgroundColor", red, {image}},
    };
    for (auto& r : rows) {
        // Creates an instance from the class name alone, as a document setting properties by name
        // would.
        auto view = NSObjectCreateByName(r.className);
        ASSERT_TRUE(view) << r.className;
        SCOPED_TRACE(std::string(r.className) + "." + r.key);
        // The property has to be known to the class metadata, inherited ones included
        // (UIButton.backgroundColor, UITableView.contentSize).
        ASSERT_TRUE(view->getClass()->property(r.key));
        view->setValueForKey(r.value, r.key);
        EXPECT_TRUE(sameAsSet(view->valueForKey(r.key), r.value)) << view->valueForKey(r.key).description();
        for (auto& wrong : r.wrongKinds) {
            view->setValueForKey(wrong, r.key);
            EXPECT_TRUE(sameAsSet(view->valueForKey(r.key), r.value)) << "after " << wrong.description();
        }
        view->setValueForKey(Value::null(), r.key);
        EXPECT_TRUE(sameAsSet(view->valueForKey(r.key), r.value)) << "after null";
    }
    // Geometry properties are Struct-typed, with NSValue as the object class carrying them.
    EXPECT_EQ(UIScrollView::staticClass()->property("contentSize")->type, PropertyType::Struct);
    EXPECT_EQ(UIScrollView::staticClass()->property("contentSize")->objectClass(), NSValue::staticClass());
    EXPECT_EQ(UILabel::staticClass()->property("textColor")->objectClass(), UIColor::staticClass());
}

// Shows that by-name setting changes what the views actually do, not only what valueForKey
// returns.
TEST_F(PropertiesByNameTest, SetByNameTheViewsUseTheValues) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 20));
    // Unlike geometry, plain numeric properties accept text: "2" becomes numberOfLines 2, and 1
    // becomes UITextAlignmentCenter.
    label->setValuesForKeysWithDictionary(*Value::dictionary({{"text", "标题"},
                                                              {"font", Value(UIFont::systemFontOfSize(14))},
                                                              {"textAlignment", 1},
                                                              {"numberOfLines", "2"}})
                                               .dictionaryPtr());
    EXPECT_EQ(label->font()->pointSize(), 14);
    EXPECT_EQ(label->textAlignment(), UITextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 2);
    label->setValueForKey(Value(), "font");  // nil clears the font: the label's default comes back
    EXPECT_EQ(label->font()->pointSize(), 17);

    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 100, 100));
    scroll->setValueForKey(Value(NSValue::valueWithCGSize({100, 400})), "contentSize");
    scroll->setValueForKey(Value(NSValue::valueWithUIEdgeInsets(UIEdgeInsetsMake(30, 0, 10, 0))), "contentInset");
    // The smallest offset is minus the top inset: -30.
    EXPECT_EQ(scroll->minimumContentOffset(), (CGPoint{0, -30}));
    // The largest offset is the content height plus the bottom inset, less the view height: 400 +
    // 10 - 100 = 310.
    EXPECT_EQ(scroll->maximumContentOffset(), (CGPoint{0, 310}));

    // Geometry arguments of selectors and initialisers convert the same way.
    auto view = std::make_shared<UIView>();
    view->setValueForKey(Value(NSValue::valueWithCGRect(CGRectMake(1, 2, 3, 4))), "frame");
    EXPECT_EQ(view->frame(), CGRectMake(1, 2, 3, 4));
    // ArgumentTraits unwraps an NSValue for a const CGRect& argument, the same way as the frame
    // property.
    EXPECT_EQ(ArgumentTraits<const CGRect&>::convert(Value(NSValue::valueWithCGRect(CGRectMake(1, 2, 3, 4)))),
              CGRectMake(1, 2, 3, 4));
    // A string is not parsed as geometry here and gives CGSizeZero, unlike CGSizeFromString below.
    EXPECT_EQ(ArgumentTraits<CGSize>::convert(Value("{3,4}")), CGSizeZero);
}

// Parsing needs braces with exactly the right number of finite numbers, separated by commas;
// anything else gives zero.
TEST(GeometryStringsTest, SizesAndInsetsFromTheirTextForms) {
    EXPECT_EQ(CGSizeFromString("{10,20}"), CGSizeMake(10, 20));
    // Spaces and tabs around the braces and numbers are allowed.
    EXPECT_EQ(CGSizeFromString(" { 1.5 ,\t-2 } "), CGSizeMake(1.5, -2));
    // Exponent notation is read (1e2 becomes 100), and text after the closing brace is ignored.
    EXPECT_EQ(CGSizeFromString("{1e2,3}tail"), CGSizeMake(100, 3));
    // Each of these is missing a brace, has too few or too many numbers, uses a wrong separator,
    // or holds something that is not a finite number.
    for (const char* text : {"", "10,20", "{10}", "{10,20,30}", "{10;20}", "{x,1}", "{1,inf}", "{1,2"})
        EXPECT_EQ(CGSizeFromString(text), CGSizeMake(0, 0)) << text;
    EXPECT_EQ(UIEdgeInsetsFromString("{1,2,3,4}"), UIEdgeInsetsMake(1, 2, 3, 4));
    // Insets need all four numbers; three or two give UIEdgeInsetsZero.
    EXPECT_EQ(UIEdgeInsetsFromString("{1,2,3}"), UIEdgeInsetsZero);
    EXPECT_EQ(UIEdgeInsetsFromString("{1,2}"), UIEdgeInsetsZero);
}
