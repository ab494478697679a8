/*
 * Builds the row for one QDTradeOrderItem out of its own views and leaves the base cell's picture
 * and labels hidden. The constructor creates the picture, title, info label and separator once.
 * setObject fills them from the item and replaces the SKU view, then asks for layout.
 * layoutSubviews places everything from the vertically centred picture: the title beside it, the
 * SKU tags under the title, and the info label just above the picture's top.
 */
#include "QDTradeOrderItemCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "QDTraceCellParts.h"
#include "QDTradeScreenParts.h"
#include "QDTradeOrderItem.h"
#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"
#include "Platform/TableFramework/Style/StyleSheet.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/TableFramework/Views/StyledText.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTradeOrderItemCell)

namespace {

// Layout values in points. The title's x of 76 leaves 10 points after the picture, which runs from
// x 20 to x 66.
constexpr double kOrderCellPictureX = 20, kOrderCellPictureSide = 46;
constexpr double kOrderCellTitleX = 76, kOrderCellTitleWidth = 150;
constexpr double kOrderCellSkuHeight = 21;
// Only the starting frame of each new SKU view; layoutSubviews moves it under the title, 150 wide
// and 21 high.
constexpr CGRect kOrderCellNewSkuFrame{{90, 70}, {150, 21}};
// Only the 350 × 30 size is used in layout; the origin becomes x 306 and 5 points above the
// picture's top.
constexpr CGRect kOrderCellInfoFrame{{270, 45}, {350, 30}};
constexpr double kOrderCellInfoX = 306, kOrderCellInfoAbovePicture = 5;
constexpr double kOrderCellSeparatorX = 20, kOrderCellSeparatorHeight = 2;
// Tall enough that sizeThatFits is bounded only by the title style's line count and the text.
constexpr double kOrderCellTallTitle = 10000;
// The title always takes its two lines.
constexpr const char* kOrderCellTitleTail = "\n  ";

}  // namespace

QDTradeOrderItemCell::QDTradeOrderItemCell() {
    auto content = contentView();
    // The list's background pattern tile, or plain white when its picture is missing.
    content->setBackgroundColor(QDTradeScreenParts::backgroundPattern());
    setSelectedBackgroundView(QDTableCellParts::selectedBackgroundView(*this));
    // The base cell's picture and labels stay hidden; every visible part of this row is drawn by
    // the views added below.
    remoteImageView()->setHidden(true);
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        label->setHidden(true);
        label->setBackgroundColor(UIColor::clearColor());
    }
    picView_ = std::make_shared<RemoteImageView>(CGRectMake(0, 0, kOrderCellPictureSide, kOrderCellPictureSide));
    picView_->setBackgroundColor(UIColor::whiteColor());
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImageSmall(*picView_);
    content->addSubview(picView_);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    // The title takes font, colour, line count, break mode and alignment only when the style sheet
    // has a TextStyle under that selector; otherwise the label keeps its defaults.
    if (auto style = std::dynamic_pointer_cast<TextStyle>(StyleSheet::globalStyleSheet()->styleWithSelector(kTitleStyleName))) {
        titleLabel_->setFont(style->font());
        titleLabel_->setTextColor(style->color());
        titleLabel_->setNumberOfLines(style->numberOfLines());
        titleLabel_->setLineBreakMode(style->lineBreakMode());
        titleLabel_->setTextAlignment(style->textAlignment());
    }
    content->addSubview(titleLabel_);

    infoLabel_ = std::make_shared<StyledTextLabel>(kOrderCellInfoFrame);
    infoLabel_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(infoLabel_);

    // When the separator picture is missing, line stays null and the image view is built without
    // an image.
    std::shared_ptr<UIImage> line;
    if (auto image = UIImage::imageNamed(kSeparatorImageName))
        line = UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsZero);
    separatorLineView_ = std::make_shared<UIImageView>(line);
    separatorLineView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    content->addSubview(separatorLineView_);
}

void QDTradeOrderItemCell::setObject(std::shared_ptr<NSObject> object) {
    // The same object does not reload, so the SKU view is not rebuilt and the picture URL is not
    // set again.
    if (object == this->object()) return;
    // The base subtitle cell would load the picture into its own image view.
    TableLinkedItemCell::setObject(object);
    // An object that is not a QDTradeOrderItem, or null, empties the title, the SKU tags, the info
    // markup and the picture path.
    auto item = std::dynamic_pointer_cast<QDTradeOrderItem>(object);
    titleLabel_->setText(item ? item->text() + kOrderCellTitleTail : std::string());
    // The previous SKU view leaves the content view first, so only one set of tags is ever shown.
    if (skuView_) skuView_->removeFromSuperview();
    skuView_ = QDSkuView::initWithFrameSkus(kOrderCellNewSkuFrame, item ? item->skuArray() : std::vector<std::string>());
    skuView_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(skuView_);
    infoLabel_->setHtml(item ? item->subtitle() : std::string());
    setAccessoryType(UITableViewCellAccessoryNone);
    picView_->setUrlPath(QDTraceCellParts::orderPictureURL(item ? item->imageURL() : std::string()));
    // The title text changed, and layoutSubviews sizes the SKU view's y from the title's height.
    setNeedsLayout();
}

void QDTradeOrderItemCell::layoutSubviews() {
    TableSubtitleItemCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    // Centres the picture, rounding up: with a content height of 105, (105 − 46) / 2 = 29.5, so
    // the picture sits at y 30.
    const double pictureY = std::ceil((content.height - kOrderCellPictureSide) / 2);
    picView_->setFrame(CGRectMake(kOrderCellPictureX, pictureY, kOrderCellPictureSide, kOrderCellPictureSide));
    // Height of the text at 150 wide, rounded down. Because of the two-line tail this height
    // covers both lines even for a short title.
    const double titleHeight =
        std::floor(titleLabel_->sizeThatFits(CGSizeMake(kOrderCellTitleWidth, kOrderCellTallTitle)).height);
    titleLabel_->setFrame(CGRectMake(kOrderCellTitleX, pictureY, kOrderCellTitleWidth, titleHeight));
    if (skuView_)
        skuView_->setFrame(CGRectMake(kOrderCellTitleX, pictureY + titleHeight, kOrderCellTitleWidth, kOrderCellSkuHeight));
    // With the picture at y 30 the info label starts at y 25.
    infoLabel_->setFrame(CGRectMake(kOrderCellInfoX, pictureY - kOrderCellInfoAbovePicture, kOrderCellInfoFrame.size.width,
                                    kOrderCellInfoFrame.size.height));
    // A 2-point line along the bottom, inset 20 on each side: in a 320 × 105 content view it is
    // 280 wide at y 103.
    separatorLineView_->setFrame(CGRectMake(kOrderCellSeparatorX, content.height - kOrderCellSeparatorHeight,
                                            content.width - 2 * kOrderCellSeparatorX, kOrderCellSeparatorHeight));
}
