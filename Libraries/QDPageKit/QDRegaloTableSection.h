// A table section for one floor of the mall brand page that a page document names by
// class: a title row (floor number, floor title and an access sign, linked to floorURL),
// a banner row (one picture button, linked to bannerURL) and a row of three brand
// buttons (linked to brandURL1-3). A section whose document gives rows of its own shows
// those instead.
//
// The picture buttons are StyledButtons whose styles are written in the page notation:
// a pressed picture darkens under half-transparent black; the brand buttons are white
// with a light grey right border, the left one rounded at its bottom-left corner and
// the right one at its bottom-right corner.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDTableSection.h"

class QDLinerLayout;

class QDRegaloTableSection : public QDTableSection {
    QD_CLASS(QDRegaloTableSection, QDTableSection)
public:
    static constexpr const char* kDefaultAccessSignImageURL = "bundle://access_sign.png";
    // Brand button positions: the middle, the left end and the right end of the row.
    static constexpr int kBrandPositionMiddle = 0;
    static constexpr int kBrandPositionLeft = 2;
    static constexpr int kBrandPositionRight = 3;

    QDRegaloTableSection() = default;

    std::optional<std::string> floorNO, floorTitle;
    std::optional<std::string> accessSignImageURL = std::string(kDefaultAccessSignImageURL);
    std::optional<std::string> bannerImageURL, brandImageURL1, brandImageURL2, brandImageURL3;
    std::optional<std::string> floorURL, bannerURL, brandURL1, brandURL2, brandURL3;

    // The document's rows when it gave any, else the title, banner and brands rows (made once).
    const std::vector<std::shared_ptr<QDTableRow>>& rows() const override;
    const std::shared_ptr<QDTableRow>& titleRow() const;
    const std::shared_ptr<QDTableRow>& bannerRow() const;
    const std::shared_ptr<QDTableRow>& brandsRow() const;

    std::shared_ptr<QDLinerLayout> titleLayout() const;
    std::shared_ptr<QDLinerLayout> bannerLayout() const;
    std::shared_ptr<QDLinerLayout> brandsLayout() const;

    // Button styles in the page notation; the state "0" (normal) or "1" (highlighted), the
    // size as a text "{w,h}".
    static Value imageButtonStyleWithStateSizeContentMode(std::string_view state, const std::string& size,
                                                          int contentMode);
    static Value imageButtonStyleWithStateSize(std::string_view state, const std::string& size) {
        return imageButtonStyleWithStateSizeContentMode(state, size, 1);
    }
    static Value brandButtonStyleWithStateSizePosition(std::string_view state, const std::string& size, int position);

private:
    mutable std::shared_ptr<QDTableRow> titleRow_, bannerRow_, brandsRow_;
    mutable std::vector<std::shared_ptr<QDTableRow>> builtRows_;
};
