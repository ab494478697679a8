/*
 * Builds the section headers for the e-card confirmation tables. Every section gets the same fixed
 * height. Each header is a clear view holding a background image, a label that shows the title the
 * table's data source gives for that section, and a separator image placed at the header's bottom
 * edge.
 */
#include "Libraries/QDXScreens/Charge/QDEcardInfoTableViewDelegate.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

// Registers the class with no initializers, properties or selectors.
QD_REGISTER_CLASS(QDEcardInfoTableViewDelegate, b) {}

double QDEcardInfoTableViewDelegate::tableViewHeightForHeaderInSection(UITableView*, int64_t) { return kHeaderHeight; }

std::shared_ptr<UIView> QDEcardInfoTableViewDelegate::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                      int64_t section) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, kHeaderWidth, kHeaderHeight));
    header->setBackgroundColor(UIColor::clearColor());
    header->addSubview(UIImageViewQDAdditions::initWithFrameImageName(header->bounds(), kBackgroundImageName));
    auto label = std::make_shared<UILabel>(kTitleFrame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(QDXStyleSheet::globalFont("littleFont"));
    // kTitleGrey is a double, so 136 / 255 gives about 0.533 per channel rather than an integer 0.
    label->setTextColor(UIColor::colorWithRedGreenBlueAlpha(kTitleGrey / 255, kTitleGrey / 255, kTitleGrey / 255, 1));
    // With no table or no data source the label stays empty; a missing title becomes "".
    if (tableView && tableView->dataSource())
        label->setText(tableView->dataSource()->tableViewTitleForHeaderInSection(tableView, section).value_or(""));
    header->addSubview(label);
    header->addSubview(UIImageViewQDAdditions::initWithFrameImageName(
        QDXStyleSheet::globalSeparatorLineViewFrameWithY(kHeaderHeight), kSeparatorImageName));
    return header;
}
