/*
 * Keeps a process-wide list of font names mapped to installed faces, and builds UIFont values from
 * it; it also owns the shared text measurer and the cache in front of it. fontWithNameSize looks a
 * name up in the list, trying exact font names first and then plain family names. registerFontFile
 * and registerFont append to the list, and the metric accessors ask the shared measurer through
 * the cache. The first call to TextMeasurer::installed, cache or shared creates a Pango measurer
 * and hands it to the cache; setShared replaces both.
 */
#include "Platform/UIKit/UIFont.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/TextMeasurer.h"

QD_IMPLEMENT_CLASS(UIFont)

namespace {

// One registered name: the font name callers look up, its family, the installed face used to draw
// it, and its traits.
struct FontEntry {
    std::string fontName, familyName, face;
    bool bold = false, italic = false;
};

// Font names are compared without case, byte by byte and without copies: a screen of many
// labels and buttons asks for a font by name for each of them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded, so "HELVETICA" matches "Helvetica", but other letters must
    // match exactly.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Built once on first call with the built-in names; registrations append to this same vector and
// nothing is ever removed.
std::vector<FontEntry>& registry() {
    static std::vector<FontEntry> fonts = [] {
        const std::string sans = kUIFontStandInFace, serif = "DejaVu Serif", mono = "DejaVu Sans Mono";
        return std::vector<FontEntry>{
            {"Helvetica", "Helvetica", sans, false, false},
            {"Helvetica-Bold", "Helvetica", sans, true, false},
            {"Helvetica-Oblique", "Helvetica", sans, false, true},
            {"Helvetica-BoldOblique", "Helvetica", sans, true, true},
            {"HelveticaNeue", "Helvetica Neue", sans, false, false},
            {"HelveticaNeue-Bold", "Helvetica Neue", sans, true, false},
            {"ArialMT", "Arial", sans, false, false},
            {"Arial-BoldMT", "Arial", sans, true, false},
            {"Arial-ItalicMT", "Arial", sans, false, true},
            {"Arial-BoldItalicMT", "Arial", sans, true, true},
            {"STHeitiSC-Light", "Heiti SC", sans, false, false},
            {"STHeitiSC-Medium", "Heiti SC", sans, true, false},
            {"Courier", "Courier", mono, false, false},
            {"Courier-Bold", "Courier", mono, true, false},
            {"Georgia", "Georgia", serif, false, false},
            {"Georgia-Bold", "Georgia", serif, true, false},
            {"TimesNewRomanPSMT", "Times New Roman", serif, false, false},
            {"TimesNewRomanPS-BoldMT", "Times New Roman", serif, true, false},
        };
    }();
    return fonts;
}

const FontEntry* find(const std::string& name) {
    auto& r = registry();
    // Later registrations win over earlier ones of the same name.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (sameNameIgnoringCase(it->fontName, name)) return &*it;
    // Second pass: a family name resolves to the family's first entry that is neither bold nor
    // italic, so "Arial" gives ArialMT. A family with only styled entries is not found this way.
    for (auto& e : r)
        if (sameNameIgnoringCase(e.familyName, name) && !e.bold && !e.italic) return &e;
    return nullptr;
}

// Null until TextMeasurer::installed creates the default or setShared puts one in.
std::shared_ptr<TextMeasurer>& installedMeasurer() {
    static std::shared_ptr<TextMeasurer> m;
    return m;
}

// Kept for the life of the process: callers may hold a reference across a change of measurer.
TextMeasurementCache& front() {
    // Starts with no measurer; installed() gives it one before cache() returns it.
    static auto* cache = new TextMeasurementCache(nullptr);
    return *cache;
}

}  // namespace

TextMeasurer& TextMeasurer::installed() {
    auto& m = installedMeasurer();
    // Created lazily on first use. After setShared with a null pointer, the next call creates a
    // fresh default again.
    if (!m) {
        m = std::make_shared<PangoTextMeasurer>();
        front().setMeasurer(m);
    }
    return *m;
}

TextMeasurementCache& TextMeasurer::cache() {
    installed();
    return front();
}

// Returns the caching front as the TextMeasurer, so metric and fontsChanged calls go through the
// cache rather than straight to the measurer.
TextMeasurer& TextMeasurer::shared() { return cache(); }

void TextMeasurer::setShared(std::shared_ptr<TextMeasurer> measurer) {
    installedMeasurer() = measurer;
    front().setMeasurer(std::move(measurer));
}

UIFont::UIFont(std::string fontName, std::string familyName, std::string face, bool bold, bool italic, double pointSize)
    : fontName_(std::move(fontName)),
      familyName_(std::move(familyName)),
      face_(std::move(face)),
      bold_(bold),
      italic_(italic),
      pointSize_(pointSize) {}

std::shared_ptr<UIFont> UIFont::fontWithNameSize(const std::string& name, double size) {
    // NaN and infinities are rejected before the lookup. Sizes of zero or less are replaced below,
    // so fontWithNameSize("Georgia", 0) gives Georgia at 14.
    if (!std::isfinite(size)) return nullptr;
    const FontEntry* e = find(name);
    if (!e) return nullptr;
    // A size of 0 or less gives the system font size, as the platform does.
    if (size <= 0) size = systemFontSize();
    // The font copies the entry's names, face and traits, so a later registration under the same
    // name leaves existing fonts unchanged.
    return std::make_shared<UIFont>(e->fontName, e->familyName, e->face, e->bold, e->italic, size);
}

// These go through fontWithNameSize, so a size of 0 also becomes 14 here.
std::shared_ptr<UIFont> UIFont::systemFontOfSize(double size) { return fontWithNameSize("Helvetica", size); }
std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(double size) { return fontWithNameSize("Helvetica-Bold", size); }
std::shared_ptr<UIFont> UIFont::italicSystemFontOfSize(double size) { return fontWithNameSize("Helvetica-Oblique", size); }

std::vector<std::string> UIFont::familyNames() {
    std::vector<std::string> out;
    for (auto& e : registry())
        if (std::find(out.begin(), out.end(), e.familyName) == out.end()) out.push_back(e.familyName);
    return out;
}

std::vector<std::string> UIFont::fontNamesForFamilyName(const std::string& family) {
    std::vector<std::string> out;
    // An exact, case-sensitive match, unlike find, so "arial" returns an empty list.
    for (auto& e : registry())
        if (e.familyName == family) out.push_back(e.fontName);
    return out;
}

void UIFont::registerFont(const std::string& fontName, const std::string& familyName, const std::string& face, bool bold,
                          bool italic) {
    if (fontName.empty()) return;
    // An empty family falls back to the font name, so the name can also be found as a family.
    registry().push_back({fontName, familyName.empty() ? fontName : familyName, face, bold, italic});
}

Result<std::vector<std::string>> UIFont::registerFontFile(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return NSError::make("UIFontErrorDomain", 1, "font engine unavailable");
    std::vector<std::string> names;
    std::vector<FontEntry> entries;
    // Starts at 1 so face 0 is always tried; once it opens, num_faces gives the real count, which
    // makes each face of a collection file get read.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        // A face that fails to open stops the loop, and the faces read so far are kept.
        if (FT_New_Face(lib, path.c_str(), index, &face) != 0) break;
        count = face->num_faces;
        const char* ps = FT_Get_Postscript_Name(face);
        std::string family = face->family_name ? face->family_name : "";
        // Faces without a PostScript name or a family name are skipped and add no name.
        if (ps && !family.empty()) {
            entries.push_back({ps, family, family, (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                               (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0});
            names.push_back(ps);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    // When no face could be read, neither fontconfig nor the registry is touched.
    if (entries.empty()) return NSError::make("UIFontErrorDomain", 2, "not a font file: " + path);
    // The file is added to fontconfig's current configuration so the measurer can find its family;
    // the return value is not checked.
    FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()));
    for (auto& e : entries) registry().push_back(e);
    // Called after the entries are in the registry, so the measurer sees the new names when it is
    // told.
    TextMeasurer::shared().fontsChanged();
    return names;
}

// Keeps every other property. Unlike fontWithNameSize, the size is not checked, so 0 or NaN pass
// through unchanged.
std::shared_ptr<UIFont> UIFont::fontWithSize(double size) const {
    return std::make_shared<UIFont>(fontName_, familyName_, face_, bold_, italic_, size);
}

// Each metric asks the shared measurer again, through the cache.
double UIFont::ascender() const { return TextMeasurer::shared().metrics(*this).ascender; }
double UIFont::descender() const { return TextMeasurer::shared().metrics(*this).descender; }
double UIFont::lineHeight() const { return TextMeasurer::shared().metrics(*this).lineHeight; }
double UIFont::leading() const { return TextMeasurer::shared().metrics(*this).leading; }
double UIFont::capHeight() const { return TextMeasurer::shared().metrics(*this).capHeight; }
double UIFont::xHeight() const { return TextMeasurer::shared().metrics(*this).xHeight; }

// Equality looks only at the font name and the point size; face and traits are not compared.
bool UIFont::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto f = std::dynamic_pointer_cast<UIFont>(other);
    return f && f->fontName_ == fontName_ && f->pointSize_ == pointSize_;
}

std::string UIFont::description() const { return "<UIFont: " + fontName_ + " " + text::formatDouble(pointSize_) + ">"; }
