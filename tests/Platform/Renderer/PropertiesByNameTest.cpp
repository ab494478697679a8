// Views made and dressed by name, as page documents make them, draw what the
// properties say; values of the wrong kind change nothing.
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "RendererTestSupport.h"

using PropertiesByNameTest = RendererTest;

namespace {

std::shared_ptr<UIView> viewByName(const char* className, const Dictionary& attributes) {
    auto view = std::dynamic_pointer_cast<UIView>(NSObjectCreateByName(className, UIView::staticClass()));
    EXPECT_TRUE(view) << className;
    if (view) view->setValuesForKeysWithDictionary(attributes);
    return view;
}

Value rectValue(double x, double y, double w, double h) { return Value(NSValue::valueWithCGRect(CGRectMake(x, y, w, h))); }

}  // namespace

TEST_F(PropertiesByNameTest, ColoursFontsAlignmentImagesAndScrollGeometryDraw) {
    auto root = box(CGRectMake(0, 0, 300, 200), UIColor::whiteColor());
    auto swatch = viewByName("UIView", Dictionary{{"frame", rectValue(0, 0, 40, 40)},
                                                  {"backgroundColor", Value(UIColor::redColor())}});
    auto label = viewByName("UILabel", Dictionary{{"frame", rectValue(50, 0, 250, 40)},
                                                  {"text", "WWW"},
                                                  {"font", Value(UIFont::boldSystemFontOfSize(24))},
                                                  {"textColor", Value(UIColor::blueColor())},
                                                  {"textAlignment", 2}});  // right
    auto picture = viewByName("UIImageView", Dictionary{{"frame", rectValue(0, 50, 60, 60)},
                                                        {"image", Value(UIImage::imageWithCGImage(
                                                                      CGImage::createFilled(20, 20, {0, 200, 0, 255})))},
                                                        {"contentMode", 4}});  // centred, not stretched
    auto scroll = viewByName("UIScrollView", Dictionary{{"frame", rectValue(100, 50, 100, 100)},
                                                        {"contentSize", Value(NSValue::valueWithCGSize({100, 400}))},
                                                        {"contentInset", Value(NSValue::valueWithUIEdgeInsets(
                                                                             UIEdgeInsetsMake(30, 0, 0, 0)))}});
    ASSERT_TRUE(swatch && label && picture && scroll);
    auto top = box(CGRectMake(0, 0, 100, 20), rgb(255, 0, 0));
    auto bottom = box(CGRectMake(0, 380, 100, 20), rgb(0, 0, 255));
    scroll->addSubview(top);
    scroll->addSubview(bottom);
    for (auto& v : {swatch, label, picture, scroll}) root->addSubview(v);

    // Wrong kinds afterwards change nothing.
    swatch->setValueForKey(Value("blue"), "backgroundColor");
    label->setValueForKey(Value(12), "font");
    picture->setValueForKey(Value("bundle://other.png"), "image");
    scroll->setValueForKey(Value("{100,100}"), "contentSize");

    // The content can scroll to its end, and to the top of its inset.
    scroll->setValueForKey(Value(NSValue::valueWithCGPoint({0, 0})), "contentOffset");
    static_cast<UIScrollView&>(*scroll).scrollRectToVisibleAnimated(bottom->frame(), false);
    RenderedView atEnd(*root);
    atEnd.save(shotName() + "_end");
    EXPECT_TRUE(pixelNear(atEnd.at(150, 140), {0, 0, 255, 255}));  // the last strip at the bottom
    static_cast<UIScrollView&>(*scroll).scrollToTopFromStatusBar();
    advance(1);
    RenderedView shot(*root);
    shot.save(shotName());

    EXPECT_TRUE(pixelNear(shot.at(20, 20), {255, 0, 0, 255}));
    // Right-aligned blue text: ink in the right half of the label only.
    EXPECT_EQ(shot.countDiffering(CGRectMake(50, 0, 125, 40), kWhite), 0);
    CGRect ink = shot.boundsOfDiffering(CGRectMake(175, 0, 125, 40), kWhite);
    EXPECT_GT(ink.size.width, 20);
    EXPECT_GT(ink.size.height, 12);  // 24-point glyphs, not a 12-point font
    CGPixel inkPixel = shot.at(CGRectGetMidX(ink), CGRectGetMidY(ink));
    EXPECT_GE(inkPixel.b, inkPixel.r);
    // The image centred at its own size: green in the middle, white at the corner.
    EXPECT_TRUE(pixelNear(shot.at(30, 80), {0, 200, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(5, 55), kWhite));
    // The inset's space above the first strip.
    EXPECT_TRUE(pixelNear(shot.at(150, 65), kWhite));
    EXPECT_TRUE(pixelNear(shot.at(150, 90), {255, 0, 0, 255}));
}
