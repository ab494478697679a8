/*
 * Lets a page document set a floor section's texts, pictures and links by name, and turns them
 * into three table rows. The first call to rows() builds the title, banner and brands rows, each a
 * white row over a linear layout of view items made by the helpers below. Button looks are written
 * as nested style dictionaries chained through "next". The rows are cached in mutable members, so
 * each is built at most once. Properties changed after that first build do not reach rows already
 * made.
 */
#include "Libraries/QDPageKit/QDRegaloTableSection.h"

#include "Libraries/QDPageKit/QDImageButtonItem.h"
#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Platform/UIKit/UIColor.h"

// The names here are the document's keys. The three rows are read-only, so a document can read
// them but cannot replace them.
QD_REGISTER_CLASS(QDRegaloTableSection, b) {
    using T = QDRegaloTableSection;
    b.property("floorNO", &T::floorNO);
    b.property("floorTitle", &T::floorTitle);
    b.property("accessSignImageURL", &T::accessSignImageURL);
    b.property("bannerImageURL", &T::bannerImageURL);
    b.property("brandImageURL1", &T::brandImageURL1);
    b.property("brandImageURL2", &T::brandImageURL2);
    b.property("brandImageURL3", &T::brandImageURL3);
    b.property("floorURL", &T::floorURL);
    b.property("bannerURL", &T::bannerURL);
    b.property("brandURL1", &T::brandURL1);
    b.property("brandURL2", &T::brandURL2);
    b.property("brandURL3", &T::brandURL3);
    b.readonlyProperty("titleRow", &T::titleRow);
    b.readonlyProperty("bannerRow", &T::bannerRow);
    b.readonlyProperty("brandsRow", &T::brandsRow);
}

namespace {

constexpr const char* kRegaloBannerSize = "{300,115}";
constexpr const char* kRegaloBrandSize = "{100,40}";
constexpr int kRegaloCentreContentMode = 4;
constexpr double kRegaloCornerRadius = 10;
constexpr double kRegaloRowWidth = 300;

// Uses QDImageButtonItem's encoding of a class object, so these styles read the same way as the
// image button styles.
Value regaloClassObject(const char* name, Dictionary members) {
    return QDImageButtonItem::imageButtonClassObject(name, std::move(members));
}

// The underscored keys form a size dictionary. It is used as a layout's view attributes and as the
// access sign's starting attributes.
Dictionary regaloSize(double width, double height) {
    Dictionary size;
    size.set("_width", width);
    size.set("_height", height);
    return size;
}

std::shared_ptr<QDTableRow> regaloRow(std::shared_ptr<QDLayout> layout) {
    auto row = std::make_shared<QDTableRow>();
    row->setBackgroundColor(UIColor::whiteColor());
    row->setLayout(std::move(layout));
    return row;
}

// The text is set only when present, so an absent floorNO or floorTitle leaves the label with no
// text attribute.
std::shared_ptr<QDViewItem> regaloLabel(const char* font, const std::optional<std::string>& text) {
    Dictionary attributes;
    attributes.set("backgroundColor", "clear");
    attributes.set("font", font);
    attributes.set("textColor", "black");
    attributes.set("highlightedColor", "white");
    attributes.set("miniumFontSize", 16.0);
    attributes.set("numberOfLines", 1);
    attributes.set("textAlignment", 0);
    if (text) attributes.set("text", *text);
    auto label = std::make_shared<QDViewItem>();
    label->setViewClass(std::string("UILabel"));
    label->setViewAttributes(Value(std::move(attributes)));
    return label;
}

// A picture button with the styles of the normal and the highlighted state.
std::shared_ptr<QDViewItem> regaloButton(const std::optional<std::string>& picture, Value pressedStyle,
                                         Value normalStyle, const std::optional<std::string>& url,
                                         bool clearBackground) {
    // Pictures are keyed by state "0" only, while styles are keyed by both "1" and "0". With no
    // picture the images dictionary stays empty.
    Dictionary images;
    if (picture) images.set("0", *picture);
    Dictionary styles;
    styles.set("1", std::move(pressedStyle));
    styles.set("0", std::move(normalStyle));
    Dictionary attributes;
    // Only the banner and the left brand button ask for a clear background.
    if (clearBackground) attributes.set("backgroundColor", "clear");
    attributes.set("buttonImages", Value(std::move(images)));
    attributes.set("buttonStyles", Value(std::move(styles)));
    auto button = std::make_shared<QDViewItem>();
    button->setViewClass(std::string("StyledButton"));
    button->setViewAttributes(Value(std::move(attributes)));
    button->setUrl(url);
    return button;
}

}  // namespace

// Rows given by the document always win. Otherwise the cache is filled once, in the order title,
// banner, brands, and later calls return the same vector.
const std::vector<std::shared_ptr<QDTableRow>>& QDRegaloTableSection::rows() const {
    auto& given = QDTableSection::rows();
    if (!given.empty()) return given;
    if (builtRows_.empty()) builtRows_ = {titleRow(), bannerRow(), brandsRow()};
    return builtRows_;
}

const std::shared_ptr<QDTableRow>& QDRegaloTableSection::titleRow() const {
    // floorURL is read only at this first build.
    if (!titleRow_) {
        titleRow_ = regaloRow(titleLayout());
        titleRow_->setTableViewCellAccessoryType(-1);
        titleRow_->setUrl(floorURL);
    }
    return titleRow_;
}

const std::shared_ptr<QDTableRow>& QDRegaloTableSection::bannerRow() const {
    if (!bannerRow_) bannerRow_ = regaloRow(bannerLayout());
    return bannerRow_;
}

const std::shared_ptr<QDTableRow>& QDRegaloTableSection::brandsRow() const {
    if (!brandsRow_) brandsRow_ = regaloRow(brandsLayout());
    return brandsRow_;
}

std::shared_ptr<QDLinerLayout> QDRegaloTableSection::titleLayout() const {
    auto number = regaloLabel("bold_20", floorNO);
    auto title = regaloLabel("bold_18", floorTitle);
    title->setMarginLeft(8);
    // The sign is 15 by 10. It gets urlPath only when accessSignImageURL is set, which it is by
    // default with the bundle picture.
    Dictionary signAttributes = regaloSize(15, 10);
    if (accessSignImageURL) signAttributes.set("urlPath", *accessSignImageURL);
    auto sign = std::make_shared<QDViewItem>();
    sign->setViewClass(std::string("RemoteImageView"));
    sign->setViewAttributes(Value(std::move(signAttributes)));
    sign->setMarginLeft(5);

    auto layout = std::make_shared<QDLinerLayout>();
    layout->setOrientation(QDLinerLayout::Horizontal);
    layout->setGravity(3);
    layout->setMarginLeft(10);
    // Title row content is 300 wide and 40 high. The brands row below uses 300 by 41.
    layout->setViewAttributes(Value(regaloSize(kRegaloRowWidth, 40)));
    layout->setViewItems({number, title, sign});
    return layout;
}

std::shared_ptr<QDLinerLayout> QDRegaloTableSection::bannerLayout() const {
    // Both states use the 300x115 size and content mode 1, by way of
    // imageButtonStyleWithStateSize.
    auto banner = regaloButton(bannerImageURL, imageButtonStyleWithStateSize("1", kRegaloBannerSize),
                               imageButtonStyleWithStateSize("0", kRegaloBannerSize), bannerURL, true);
    auto layout = std::make_shared<QDLinerLayout>();
    layout->setOrientation(QDLinerLayout::Vertical);
    layout->setViewItems({banner});
    return layout;
}

std::shared_ptr<QDLinerLayout> QDRegaloTableSection::brandsLayout() const {
    // The entries hold references to this section's members, so they are valid only while this
    // call runs. The order left, middle, right sets the order of the buttons in the row.
    const struct {
        const std::optional<std::string>& picture;
        const std::optional<std::string>& url;
        int position;
    } brands[] = {{brandImageURL1, brandURL1, kBrandPositionLeft},
                  {brandImageURL2, brandURL2, kBrandPositionMiddle},
                  {brandImageURL3, brandURL3, kBrandPositionRight}};
    std::vector<std::shared_ptr<NSObject>> buttons;
    for (const auto& brand : brands)
        buttons.push_back(regaloButton(brand.picture,
                                       brandButtonStyleWithStateSizePosition("1", kRegaloBrandSize, brand.position),
                                       brandButtonStyleWithStateSizePosition("0", kRegaloBrandSize, brand.position),
                                       brand.url, brand.position == kBrandPositionLeft));
    auto layout = std::make_shared<QDLinerLayout>();
    layout->setOrientation(QDLinerLayout::Horizontal);
    layout->setViewAttributes(Value(regaloSize(kRegaloRowWidth, 41)));
    layout->setViewItems(std::move(buttons));
    return layout;
}

Value QDRegaloTableSection::imageButtonStyleWithStateSizeContentMode(std::string_view state, const std::string& size,
                                                                    int contentMode) {
    // Delegates, so this class's image styles and QDImageButtonItem's stay identical.
    return QDImageButtonItem::imageStyleWithStateSizeContentMode(state, size, contentMode);
}

// Builds the chain ShapeStyle → SolidFillStyle (white) → FourBorderStyle (light grey, 1 wide,
// right side) → the picture style with the centre content mode. For kBrandPositionLeft only
// bottomLeftRadius is 10. For kBrandPositionRight only bottomRightRadius is 10. For
// kBrandPositionMiddle every radius is 0.
Value QDRegaloTableSection::brandButtonStyleWithStateSizePosition(std::string_view state, const std::string& size,
                                                                  int position) {
    Dictionary corners;
    // These two radii are 0 for every position.
    corners.set("vozLeftRadius", 0.0);
    corners.set("vozRightRadius", 0.0);
    corners.set("bottomRightRadius", position == kBrandPositionRight ? kRegaloCornerRadius : 0.0);
    corners.set("bottomLeftRadius", position == kBrandPositionLeft ? kRegaloCornerRadius : 0.0);
    Dictionary border;
    border.set("right", "lightGray");
    border.set("width", 1.0);
    border.set("next", imageButtonStyleWithStateSizeContentMode(state, size, kRegaloCentreContentMode));
    Dictionary fill;
    fill.set("color", "white");
    fill.set("next", regaloClassObject("FourBorderStyle", std::move(border)));
    Dictionary shape;
    shape.set("shape", regaloClassObject("RoundedRectangleShape", std::move(corners)));
    shape.set("next", regaloClassObject("SolidFillStyle", std::move(fill)));
    return regaloClassObject("ShapeStyle", std::move(shape));
}
