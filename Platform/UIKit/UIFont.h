// Fonts by name and size. A name is found when it is one of the platform's own
// fonts (the system fonts, Helvetica, Arial, Courier, Georgia, Times New Roman,
// STHeiti) or was registered from the application's resources; any other name is
// not found. Every font is measured and drawn with a face of the machine (a CJK
// font from Debian stands in for all sans-serif fonts, so Chinese text always has glyphs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

// The face that stands in for the platform's sans-serif fonts.
inline constexpr const char* kUIFontStandInFace = "WenQuanYi Micro Hei";

class UIFont : public NSObject {
    QD_CLASS(UIFont, NSObject)
public:
    UIFont() = default;
    UIFont(std::string fontName, std::string familyName, std::string face, bool bold, bool italic, double pointSize);

    // nullptr for a name that is neither built in nor registered, or a size that is not a number.
    static std::shared_ptr<UIFont> fontWithNameSize(const std::string& name, double size);
    static std::shared_ptr<UIFont> systemFontOfSize(double size);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(double size);
    static std::shared_ptr<UIFont> italicSystemFontOfSize(double size);
    static double systemFontSize() { return 14; }
    static double smallSystemFontSize() { return 12; }
    static double labelFontSize() { return 17; }
    static double buttonFontSize() { return 18; }
    static std::vector<std::string> familyNames();
    static std::vector<std::string> fontNamesForFamilyName(const std::string& family);

    // Registers every face of a font file (TrueType, OpenType, collections) under
    // its PostScript name and family, and makes it available for measuring and drawing.
    static Result<std::vector<std::string>> registerFontFile(const std::string& path);
    // Registers a name that is measured and drawn with an installed face.
    static void registerFont(const std::string& fontName, const std::string& familyName, const std::string& face,
                             bool bold = false, bool italic = false);

    std::shared_ptr<UIFont> fontWithSize(double size) const;
    const std::string& fontName() const { return fontName_; }
    const std::string& familyName() const { return familyName_; }
    double pointSize() const { return pointSize_; }
    // The installed face used for this font, and its traits.
    const std::string& face() const { return face_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    // Metrics from the installed text measurer. descender is negative.
    double ascender() const;
    double descender() const;
    double lineHeight() const;
    double leading() const;
    double capHeight() const;
    double xHeight() const;

    bool isEqual(const std::shared_ptr<NSObject>& other) const override;
    std::string description() const override;

private:
    std::string fontName_ = "Helvetica";
    std::string familyName_ = "Helvetica";
    std::string face_ = kUIFontStandInFace;
    bool bold_ = false, italic_ = false;
    double pointSize_ = 12;
};
