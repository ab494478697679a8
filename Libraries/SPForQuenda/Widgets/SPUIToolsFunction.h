// Factories of the payment kit (class methods only): labels on a transparent
// background in the kit's fonts and colours, a titled button, pictures from the
// kit's bundle ("SP4QuendaRes.bundle", names without extension, ".png" added),
// the screen's orientation and a few texts.
//
//   createlabel, creatcontentlabel   system 14, grey 102
//   createTiplabel                   system 12, grey 136
//   creategraylabel                  system 16, grey 102
//   createblacklabel                 system 16, black
//   createcolorlabel                 system 16, (255, 71, 4)
//   createTitlelabel                 system 24, black
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;

class SPUIToolsFunction : public NSObject {
    QD_CLASS(SPUIToolsFunction, NSObject)
public:
    static std::shared_ptr<UILabel> createlabelSetString(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> creatcontentlabelSetString(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> createTiplabelSetString(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> creategraylabelSetString(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> createblacklabelSetString(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> createcolorlabelSetstring(const CGRect& frame, const std::string& text);
    static std::shared_ptr<UILabel> createTitlelabelSetString(const CGRect& frame, const std::string& text);

    // A custom button with the title in white, a clear background and the
    // stretched "buttonbackground" picture behind it.
    static std::shared_ptr<UIButton> createButtonSetString(const CGRect& frame, const std::string& title);

    // The path of "<name>" in the kit's bundle; nothing when it is missing.
    static std::optional<std::string> getMyBundlePathFor(const std::string& fileName);
    // The bundle picture "<name>.png".
    static std::shared_ptr<UIImage> loadimage(const std::string& name);
    // loadimage, stretchable with a left and a top cap of (width - 1) / 2, truncated.
    static std::shared_ptr<UIImage> stretch(const std::string& name);
    static std::shared_ptr<UIImageView> createImageViewSetRect(const std::string& name, const CGRect& frame);

    // NO for the landscape status-bar orientations (3 and 4).
    static bool isScreenVertical();
    static bool isRetiaScreen();

    // "币泉账户: <text>", "未付订单: <text>笔", "成功订单: <text>笔".
    static std::string stringgetCount(const std::string& text);
    static std::string stringfailorder(const std::string& text);
    static std::string stringsuccessorder(const std::string& text);
};
