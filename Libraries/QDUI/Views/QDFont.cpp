#include "Libraries/QDUI/Views/QDFont.h"

QD_IMPLEMENT_CLASS(QDFont)

namespace {

// Stand-in faces, all freely licensed and installed with the project's packages
// (scripts/packages.txt): the CJK sans-serif face for the two Chinese fonts, a heavy
// Latin sans-serif for Arial Black.
constexpr const char* kQDFontChineseFace = "WenQuanYi Micro Hei";
constexpr const char* kQDFontHeavyLatinFace = "DejaVu Sans";

}  // namespace

std::shared_ptr<UIFont> QDFont::fzltFontOfSize(double size) { return UIFont::fontWithNameSize(kMainFontName, size); }

std::shared_ptr<UIFont> QDFont::fzs3FontOfSize(double size) { return UIFont::fontWithNameSize(kSongFontName, size); }

void QDFont::registerFonts() {
    struct Entry {
        const char* name;
        const char* family;
        const char* face;
        bool bold;
    };
    static constexpr Entry kEntries[] = {
        {kMainFontName, "", kQDFontChineseFace, false},
        {kSongFontName, "", kQDFontChineseFace, false},
        {kArialBlackFontName, "Arial Black", kQDFontHeavyLatinFace, true},
    };
    for (const Entry& e : kEntries)
        if (!UIFont::fontWithNameSize(e.name, UIFont::systemFontSize())) UIFont::registerFont(e.name, e.family, e.face, e.bold);
}
