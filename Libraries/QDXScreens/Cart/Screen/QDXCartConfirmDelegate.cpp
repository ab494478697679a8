/*
 * Builds the header for each seller section of the confirmation table.
 * tableViewViewForHeaderInSection makes a fresh view as wide as the table, gives it two background
 * images and passes it to configHeaderViewWithTitleSuperView. That method adds one label per entry
 * of a fixed column table and keeps no state. Only the seller column's text changes from section
 * to section, and it comes from the data source's title for that section.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDelegate.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDUI/Views/UIView+QDXBgImage.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCartConfirmDelegate)

namespace {

// A header column has an x position and a width in points, plus a fixed caption. The caption is
// null for the seller column, whose text is built for each section.
struct ConfirmHeaderColumn {
    double x, width;
    const char* text;
};
// Gives the order and positions of the captions. Only the first entry has no caption, so it
// becomes the seller label. Frames may overlap: the fourth column runs to 670 while the fifth
// starts at 616.
constexpr ConfirmHeaderColumn kConfirmHeaderColumns[] = {
    {20, 220, nullptr}, {240, 100, "单价(元)"}, {360, 100, "数量"}, {460, 210, "商品总价(元)"}, {616, 210, "物流"}};
constexpr const char* kConfirmSellerCaption = "卖家";
constexpr double kConfirmHeaderFontSize = 14;

}  // namespace

void QDXCartConfirmDelegate::configHeaderViewWithTitleSuperView(const std::optional<std::string>& title, UIView& superView) {
    const auto font = UIFont::systemFontOfSize(kConfirmHeaderFontSize);
    const auto colour = QDXStyleSheet::globalColor("light102GrayColor");
    for (const auto& column : kConfirmHeaderColumns) {
        // A null caption gives "卖家:" followed by the title. With no title (nullopt), the label
        // reads only "卖家:".
        const std::string text =
            column.text ? column.text : std::string(kConfirmSellerCaption) + ":" + title.value_or(std::string());
        superView.addSubview(UILabelQDAdditions::initWithFrameTextFontTextColor(
            CGRectMake(column.x, 0, column.width, kHeaderHeight), text, font, colour));
    }
}

std::shared_ptr<UIView> QDXCartConfirmDelegate::tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) {
    // A null table gives a zero-width header instead of a crash. The height is always
    // kHeaderHeight, which matches what tableViewHeightForHeaderInSection reports.
    auto header = std::make_shared<UIView>(
        CGRectMake(0, 0, tableView ? tableView->bounds().size.width : 0, kHeaderHeight));
    UIViewQDXBgImage::addBgImageWithImageName(*header, kHeaderImageName);
    UIViewQDXBgImage::addBgImageWithImageName(*header, kBackgroundImageName);
    // The seller's name is the data source's header title for this section. Without a table or a
    // data source, the seller column gets no name.
    auto* source = tableView ? tableView->dataSource() : nullptr;
    configHeaderViewWithTitleSuperView(source ? source->tableViewTitleForHeaderInSection(tableView, section) : std::nullopt,
                                       *header);
    return header;
}
