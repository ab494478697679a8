// What the kit's voz panels share: the identity form, the code entry and
// no-password panel and the card check. Each is a dark band 190 points high
// across the screen with a 490 x 190 block centred in it; the back button sits on
// the band at its left, everything else in the block. Their fields are one kind
// ("verifybg" stretched, white 18-point text after a blank 10-point margin, clear
// button while editing), their error tips hang below the field on
// "verifyerrred.png", and a panel that follows another slides in from the right
// while the old one leaves to the left in 0.5 s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSObject;
class UIButton;
class UIImage;
class UILabel;
class UITextField;
class UITextFieldDelegate;
class UIView;

struct SPVozPanel {
    static constexpr double kHeight = 190;
    static constexpr double kBlockWidth = 490;
    static constexpr CGRect kBackButtonFrame{{20, 20}, {40, 40}};
    static constexpr double kFieldHeight = 43;
    static constexpr double kFieldFontSize = 18;
    static constexpr double kFieldMargin = 10;
    // The title over the fields, in the block: (0, kTitleY, band width - kTitleInset, kTitleHeight).
    static constexpr double kTitleY = 35;
    static constexpr double kTitleInset = 139;
    static constexpr double kTitleHeight = 16;
    static constexpr double kSlideDuration = 0.5;
    static constexpr const char* kBackPicture = "verifyup";
    static constexpr const char* kFieldPicture = "verifybg";
    static constexpr const char* kFieldErrorPicture = "verifyerrred.png";
    static constexpr const char* kTipPicture = "Veritfytip";

    // The screen's width in the current orientation: its short side upright, its long side in landscape.
    static double screenWidth();
    // The band: frame (0, 0, screenWidth(), kHeight), background (53, 54, 56), the autoresizing given.
    static void setUpBand(UIView& band, unsigned autoresizing);
    // The block centred in the band (flexible side margins), added to it.
    static std::shared_ptr<UIView> addBlock(UIView& band);
    // The untitled "verifyup" button at kBackButtonFrame, added to the band; touch up inside sends the action.
    static std::shared_ptr<UIButton> addBackButton(UIView& band, NSObject* target, const std::string& action);
    // A titled button of the kit (createButton:setString:) sending the action on touch up inside.
    static std::shared_ptr<UIButton> makeButton(const CGRect& frame, const std::string& title, int64_t tag,
                                                NSObject* target, const std::string& action);
    // A kit label (createblacklabel:setString:) in white 18-point text on a clear background.
    static std::shared_ptr<UILabel> makeWhiteLabel(const CGRect& frame, const std::string& text);
    // The title's frame in the block of a band that wide.
    static CGRect titleFrame(double bandWidth) { return CGRectMake(0, kTitleY, bandWidth - kTitleInset, kTitleHeight); }
    // A field of the panels with its placeholder, tag and delegate.
    static std::shared_ptr<UITextField> makeField(const CGRect& frame, const std::string& placeholder, int64_t tag,
                                                  UITextFieldDelegate* delegate);
    // The field's normal background ("verifybg" stretched).
    static std::shared_ptr<UIImage> fieldBackground();
    // The "Veritfytip" picture at (0, y) in its own size and, 5 points right of it, the
    // text (grey 136, 12 points, centred in its frame) as high as the picture and
    // labelWidth wide; both added to the block.
    static std::shared_ptr<UILabel> addTipLine(UIView& block, double y, double labelWidth, const std::string& text);
    // The slide of a new panel over an old one: the new one starts at x = its width,
    // then an animation with that identifier moves the old one to x = -(its width) and
    // the new one to x = 0 over kSlideDuration; kSlideDuration later the owner's
    // "removeSubview:" is performed with the old panel.
    static void slide(const std::string& animationID, const std::shared_ptr<UIView>& oldView,
                      const std::shared_ptr<UIView>& newView, const std::shared_ptr<NSObject>& owner);
};
