/*
 * Builds the contact lists' search bar: the constructor sets a stretched bar background, and every
 * layout pass shrinks the text field inside the bar and swaps its border for a stretched field
 * image. The base class lays out first, so the inset starts from the frame the base just gave the
 * field.
 */
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITextField.h"

QD_IMPLEMENT_CLASS(QDXChirpySearchBar)

namespace {

constexpr const char* kChirpySearchBarBackground = "qdxcontact_searchbar_bg.png";
constexpr const char* kChirpySearchFieldBackground = "qdxcontact_searchbar_text_bg.png";
constexpr double kChirpySearchFieldInsetX = 5;
constexpr double kChirpySearchFieldInsetY = 2;

// Returns nullptr when holloImage finds no picture, so the setters then receive null.
std::shared_ptr<UIImage> chirpyStretchableImage(const char* name, int leftCap) {
    auto image = holloImage(name);
    return image ? image->stretchableImageWithLeftCapWidthTopCapHeight(leftCap, 0) : nullptr;
}

}  // namespace

QDXChirpySearchBar::QDXChirpySearchBar() : QDXChirpySearchBar(CGRectZero) {}

QDXChirpySearchBar::QDXChirpySearchBar(const CGRect& frame) : UISearchBar(frame) {
    // The platform has bar background images, so the bar's own drawing is not replaced.
    setBackgroundImage(chirpyStretchableImage(kChirpySearchBarBackground, 1));
}

void QDXChirpySearchBar::layoutSubviews() {
    UISearchBar::layoutSubviews();
    auto field = searchField();
    if (!field) return;
    // Takes 5 off each side and 2 off the top and bottom: a field 300 wide and 28 high becomes 290
    // by 24.
    field->setFrame(CGRectInset(field->frame(), kChirpySearchFieldInsetX, kChirpySearchFieldInsetY));
    field->setBorderStyle(UITextBorderStyleNone);
    field->setBackground(chirpyStretchableImage(kChirpySearchFieldBackground, 2));
}
