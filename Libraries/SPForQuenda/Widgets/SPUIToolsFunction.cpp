/*
 * Implements the kit's widget factories. Every label helper goes through one builder and differs
 * only in font size and colour, pictures come from the resource cache with .png appended, and the
 * button helper puts the stretched button picture behind a white title. The orientation and screen
 * tests forward to SPOrientation and SPPub, and the text helpers only wrap the given text in fixed
 * captions.
 */
#include "SPUIToolsFunction.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(SPUIToolsFunction)

namespace {

// Shared label builder: the text first, then a fully transparent background, the system font of
// fontSize, and the colour, which is moved into the label.
std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const std::string& text, double fontSize,
                                   std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    // White 0 with alpha 0 is fully transparent, so whatever lies beneath the label shows through.
    label->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0));
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(std::move(colour));
    return label;
}

}  // namespace

std::shared_ptr<UILabel> SPUIToolsFunction::createlabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 14, SPPub::colorWithGrey(102));
}

// The same font and colour as createlabelSetString; both entry points stay separate.
std::shared_ptr<UILabel> SPUIToolsFunction::creatcontentlabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 14, SPPub::colorWithGrey(102));
}

std::shared_ptr<UILabel> SPUIToolsFunction::createTiplabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 12, SPPub::colorWithGrey(136));
}

std::shared_ptr<UILabel> SPUIToolsFunction::creategraylabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 16, SPPub::colorWithGrey(102));
}

std::shared_ptr<UILabel> SPUIToolsFunction::createblacklabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 16, UIColor::blackColor());
}

std::shared_ptr<UILabel> SPUIToolsFunction::createcolorlabelSetstring(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 16, SPPub::colorWithRedGreenBlue(255, 71, 4));
}

std::shared_ptr<UILabel> SPUIToolsFunction::createTitlelabelSetString(const CGRect& frame, const std::string& text) {
    return makeLabel(frame, text, 24, UIColor::blackColor());
}

std::shared_ptr<UIButton> SPUIToolsFunction::createButtonSetString(const CGRect& frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitleForState(title, UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundColor(UIColor::clearColor());
    // Stretching lets a button of any size keep the picture's edges; a missing picture passes no
    // background image.
    button->setBackgroundImageForState(stretch("buttonbackground"), UIControlStateNormal);
    return button;
}

std::optional<std::string> SPUIToolsFunction::getMyBundlePathFor(const std::string& fileName) {
    return ResCache::bundlePathForName(fileName);
}

std::shared_ptr<UIImage> SPUIToolsFunction::loadimage(const std::string& name) {
    // Names come without an extension: sp_loading_bg looks up sp_loading_bg.png in the cache.
    return ResCache::bundleImageWithName(name + ".png");
}

std::shared_ptr<UIImage> SPUIToolsFunction::stretch(const std::string& name) {
    auto image = loadimage(name);
    if (!image) return nullptr;
    // The caps leave one stretchable column and row in the middle: a picture 21 wide gives caps of
    // 10, so only the 11th column and row stretch; one 20 wide gives int(9.5) = 9. The top cap is
    // taken from the width too, so the height is not consulted.
    int cap = int((image->size().width - 1) * 0.5);
    return image->stretchableImageWithLeftCapWidthTopCapHeight(cap, cap);
}

std::shared_ptr<UIImageView> SPUIToolsFunction::createImageViewSetRect(const std::string& name, const CGRect& frame) {
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(loadimage(name));
    return view;
}

// Vertical means any orientation that is not landscape, so portrait upside down counts as
// vertical.
bool SPUIToolsFunction::isScreenVertical() { return !SPOrientation::rootOrientationIsLandscape(); }

bool SPUIToolsFunction::isRetiaScreen() { return SPPub::isRetiaScreen(); }

// The text is inserted as given, with no number formatting: for stringfailorder, 3 gives 未付订单: 3笔.
std::string SPUIToolsFunction::stringgetCount(const std::string& text) { return "币泉账户: " + text; }

std::string SPUIToolsFunction::stringfailorder(const std::string& text) { return "未付订单: " + text + "笔"; }

std::string SPUIToolsFunction::stringsuccessorder(const std::string& text) { return "成功订单: " + text + "笔"; }
