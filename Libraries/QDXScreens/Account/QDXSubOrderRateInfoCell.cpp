/*
 * Builds a table cell in which the buyer rates one bought item, then reads the entered rating back
 * out. setSubOrderRateInfo first drops the previous controls and content subviews, then lays the
 * rows out top to bottom: the item block, the extension option rows when the info has any, and the
 * result band. The score label and stars sit beside the item block, placed from the right edge.
 * Each builder keeps the controls it makes in members, and rateResultDictionary reads only those
 * members, so a part missing from the info is also missing from the result.
 * cellHeightWithSubOrderRateInfo repeats the same vertical sums without building views, so
 * changing one layout step means changing the other.
 */
#include "QDXSubOrderRateInfoCell.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIStringDrawing.h"

// Exposes the info as a named property through the class registry, with setSubOrderRateInfo as its
// setter, so setting it by name also rebuilds the cell.
QD_REGISTER_CLASS(QDXSubOrderRateInfoCell, b) {
    b.property("subOrderRateInfo", &QDXSubOrderRateInfoCell::subOrderRateInfo,
               &QDXSubOrderRateInfoCell::setSubOrderRateInfo);
}

namespace {

using namespace QDXOrderRateCellSupport;

// Item block geometry in points: the picture is 52 square at x 30, y 30, the text starts 10 to its
// right at kTextWidth, and the price starts 16 past the text. Example: text left = 30 + 52 + 10 =
// 92, price left = 92 + 260 + 16 = 368.
constexpr double kSubItemTop = 30, kSubPictureSide = 52, kSubTextGap = 10, kSubPriceGap = 16, kSubPriceWidth = 156;
// kSubTextBlockExtra is added to the measured title and SKU heights in the height sum; kSubSkuGap
// separates the title and SKU labels.
constexpr double kSubSkuGap = 2, kSubTextBlockExtra = 32;
// The score label sits 176 from the content's right edge, and the stars sit 2 below it,
// right-aligned to kSubMarginRight.
constexpr double kSubScoreLabelFromRight = 176, kSubScoreStarsGap = 2;
// Offsets of the feedback field inside the result band: 280 wide beside the segments, 500 wide
// when there are no segments.
constexpr double kSubFeedbackTop = 22, kSubFeedbackWidth = 280, kSubFeedbackWideWidth = 500;
// The anonymous label's right edge and the switch's left edge, both measured from the content's
// right edge; the switch sits 30 points into the band.
constexpr double kSubAnonyLabelFromRight = 110, kSubAnonySwitchFromRight = 100, kSubAnonySwitchTop = 30;
// The separator runs from kSubMarginLeft to 27 short of the right edge and is 2 high at the cell's
// bottom.
constexpr double kSubSeparatorRightInset = 27, kSubSeparatorHeight = 2;

// Measures wrapped text in the named global font at kTextWidth, with a 900-point height cap; a
// missing string is measured as empty. Both the height sum and the label frames use it, so the two
// agree.
double subTextHeight(const std::optional<std::string>& text, const char* fontName) {
    return sizeWithFontConstrainedToSize(text.value_or(""), *QDXStyleSheet::globalFont(fontName),
                                         CGSizeMake(QDXSubOrderRateInfoCell::kTextWidth, 900))
        .height;
}

// Builds a label with zero lines, meaning no line limit, a clear background, and the kFixedLeft
// mask.
std::shared_ptr<UILabel> subWrappingLabel(const CGRect& frame, const std::string& text,
                                          const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    label->setText(text);
    label->setAutoresizingMask(kFixedLeft);
    return label;
}

// Extension options count only when they are a dictionary; any other value gives 0 rows, both in
// the height sum and in the build.
size_t subExtensionCount(const QDSubOrderRateInfo& info) {
    return info.extendsRateOptions.isDictionary() ? info.extendsRateOptions.count() : 0;
}

}  // namespace

// Computes the height without building views. The item block takes the larger of kItemBlockHeight
// and title + SKU + 32. Example: title 40 and SKU 20 give 92, which beats 82; with no extension
// keys the total is 92 + 90 = 182. A null info, or one without auctionInfo, measures two empty
// strings.
double QDXSubOrderRateInfoCell::cellHeightWithSubOrderRateInfo(const std::shared_ptr<QDSubOrderRateInfo>& info) {
    std::optional<std::string> title, sku;
    if (info && info->auctionInfo) {
        title = info->auctionInfo->auctionTitle;
        sku = info->auctionInfo->skuInfo;
    }
    double height = std::max(kItemBlockHeight,
                             subTextHeight(title, "smallFont") + subTextHeight(sku, "littleFont") + kSubTextBlockExtra);
    // The if-with-initializer adds the gap and the rows only when the key count is non-zero; a
    // null info counts as 0.
    if (size_t keys = info ? subExtensionCount(*info) : 0) height += kExtensionGap + kOptionRowHeight * double(keys);
    return height + kResultBandHeight;
}

const std::shared_ptr<UIView>& QDXSubOrderRateInfoCell::customSeparator() {
    // Built once from the cell's bounds on the first call. The flexible width and top margin masks
    // then keep it stretched along the bottom as the cell resizes.
    if (!customSeparator_) {
        CGRect bounds = this->bounds();
        customSeparator_ = std::make_shared<UIView>(
            CGRectMake(kSubMarginLeft, bounds.size.height - kSubSeparatorHeight,
                       bounds.size.width - kSubMarginLeft - kSubSeparatorRightInset, kSubSeparatorHeight));
        // The pattern is applied only when the image is already in the URL image cache; otherwise
        // the separator has no background colour.
        if (auto pattern = URLImageResponse::cachedImageForURL(kSeparatorImageURL))
            customSeparator_->setBackgroundColor(UIColor::colorWithPatternImage(pattern));
        customSeparator_->setOpaque(false);
        customSeparator_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    }
    return customSeparator_;
}

// Clears every control member, the extension map included, so rateResultDictionary cannot read
// controls left over from the previous info.
void QDXSubOrderRateInfoCell::cleanupControl() {
    pictureView_ = nullptr;
    titleLabel_ = priceLabel_ = skuLabel_ = nullptr;
    scoreStarControl_ = nullptr;
    segments_ = nullptr;
    feedbackField_ = nullptr;
    rateAnonySwitch_ = nullptr;
    extensionControls_.clear();
}

void QDXSubOrderRateInfoCell::setSubOrderRateInfo(std::shared_ptr<QDSubOrderRateInfo> info) {
    subOrderRateInfo_ = std::move(info);
    cleanupControl();
    auto& content = *contentView();
    // Copies the subview list first, because removeFromSuperview changes the list being iterated.
    // The separator lives on the cell, not the content view, so it survives this.
    for (auto& subview : std::vector(content.subviews())) subview->removeFromSuperview();
    if (subOrderRateInfo_) {
        // y becomes the bottom of the item block, or 0 without auctionInfo, and the extension rows
        // and the result band stack below it.
        double y = buildItemBlock(content);
        if (subExtensionCount(*subOrderRateInfo_) > 0) {
            y += kExtensionGap;
            extensionControls_ = buildExtensionRows(content, subOrderRateInfo_->extendsRateOptions, y, kSubMarginLeft,
                                                    kSubMarginRight, this);
            // Advances by the same row height the height sum uses, so the band lands where
            // cellHeightWithSubOrderRateInfo reserved room for it.
            y += kOptionRowHeight * double(subExtensionCount(*subOrderRateInfo_));
        }
        // The score is placed from the right edge at kSubItemTop and does not move y.
        buildItemScore(content);
        buildResultBand(content, y);
    }
    // Adds the separator only when it is not already a direct subview of the cell, so repeated
    // calls never add it twice.
    if (customSeparator()->superview().get() != this) addSubview(customSeparator());
}

double QDXSubOrderRateInfoCell::buildItemBlock(UIView& content) {
    const auto& item = subOrderRateInfo_->auctionInfo;
    // Without auctionInfo nothing is built, and the band starts at y 0.
    if (!item) return 0;
    pictureView_ = std::make_shared<RemoteImageView>(CGRectMake(30, kSubItemTop, kSubPictureSide, kSubPictureSide));
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImageSmall(*pictureView_);
    pictureView_->setUrlPath(item->auctionPicUrl.value_or("") + kPictureSuffix);
    pictureView_->setAutoresizingMask(kFixedLeft);
    content.addSubview(pictureView_);

    double textLeft = CGRectGetMaxX(pictureView_->frame()) + kSubTextGap;
    auto small = QDXStyleSheet::globalFont("smallFont");
    double titleHeight = subTextHeight(item->auctionTitle, "smallFont");
    titleLabel_ = subWrappingLabel(CGRectMake(textLeft, kSubItemTop, kTextWidth, titleHeight),
                                   item->auctionTitle.value_or(""), small, UIColor::blackColor());
    content.addSubview(titleLabel_);

    double priceLeft = CGRectGetMaxX(titleLabel_->frame()) + kSubPriceGap;
    priceLabel_ = std::make_shared<UILabel>(CGRectMake(priceLeft, kSubItemTop, 0, 0));
    priceLabel_->setBackgroundColor(UIColor::clearColor());
    priceLabel_->setFont(small);
    priceLabel_->setTextColor(UIColor::colorWithRedGreenBlueAlpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
    priceLabel_->setText("价格:¥" + item->auctionPrice.value_or(""));
    // sizeToFit sets the height from the font, then the width is forced to kSubPriceWidth whatever
    // the text's length.
    priceLabel_->sizeToFit();
    CGRect priceFrame = priceLabel_->frame();
    priceFrame.size.width = kSubPriceWidth;
    priceLabel_->setFrame(priceFrame);
    priceLabel_->setAutoresizingMask(kFixedLeft);
    content.addSubview(priceLabel_);

    // The SKU label starts 2 below the title's bottom, with the same left edge and width, and a
    // height measured in littleFont.
    skuLabel_ = subWrappingLabel(CGRectMake(textLeft, CGRectGetMaxY(titleLabel_->frame()) + kSubSkuGap, kTextWidth,
                                            subTextHeight(item->skuInfo, "littleFont")),
                                 item->skuInfo.value_or(""), QDXStyleSheet::globalFont("littleFont"),
                                 UIColor::colorWithWhiteAlpha(177 / 255.0, 1));
    content.addSubview(skuLabel_);
    // Returns the lower of the picture's and the SKU's bottoms. Example: the picture ends at 30 +
    // 52 = 82 and the SKU at 100, so the next row starts at 100.
    return std::max(CGRectGetMaxY(pictureView_->frame()), CGRectGetMaxY(skuLabel_->frame()));
}

void QDXSubOrderRateInfoCell::buildItemScore(UIView& content) {
    const auto& score = subOrderRateInfo_->orderMerchandiseScore;
    if (!score) return;
    // Positions use the content view's current width, and kFixedRight keeps them at that distance
    // from the right edge when the width changes.
    double width = content.bounds().size.width;
    auto label = makeGrayLabel(score->showName.value_or(""));
    CGRect labelFrame = label->frame();
    labelFrame.origin = CGPointMake(width - kSubScoreLabelFromRight, kSubItemTop);
    label->setFrame(labelFrame);
    label->setAutoresizingMask(kFixedRight);
    content.addSubview(label);

    // One star per choice value; rateResultDictionary later uses the starred index to pick the
    // value from the same list.
    scoreStarControl_ = std::make_shared<QDXRateScoreStarControl>(int(score->choiceValueEnum.count()));
    CGRect starsFrame = scoreStarControl_->frame();
    starsFrame.origin = CGPointMake(width - kSubMarginRight - starsFrame.size.width,
                                    CGRectGetMaxY(labelFrame) + kSubScoreStarsGap);
    scoreStarControl_->setFrame(starsFrame);
    scoreStarControl_->setAutoresizingMask(kFixedRight);
    content.addSubview(scoreStarControl_);
}

void QDXSubOrderRateInfoCell::buildResultBand(UIView& content, double y) {
    const auto& info = *subOrderRateInfo_;
    double width = content.bounds().size.width;
    if (info.rateResult) {
        segments_ = std::make_shared<QDXRateSelectSegmentControl>(info.rateResult->choiceNameEnum);
        CGRect frame = segments_->frame();
        // Centres the segments vertically in the 90-point band, floored to a whole point.
        double band = kResultBandHeight - QDXRateSelectSegmentControl::kSegmentHeight;
        frame.origin = CGPointMake(kSubMarginLeft, y + std::floor(band / 2));
        segments_->setFrame(frame);
        segments_->setAutoresizingMask(kFixedLeft);
        content.addSubview(segments_);
    }
    if (info.feedback) {
        // With segments, the field follows them after kControlGap; without, it takes their place
        // at the left margin and is wider.
        CGRect frame = segments_ ? CGRectMake(CGRectGetMaxX(segments_->frame()) + kControlGap, y + kSubFeedbackTop,
                                              kSubFeedbackWidth, kFieldHeight)
                                 : CGRectMake(kSubMarginLeft, y + kSubFeedbackTop, kSubFeedbackWideWidth, kFieldHeight);
        // A missing maxLength passes 0 to makeRateTextField.
        int maxLength = info.feedback->maxLength ? Value(*info.feedback->maxLength).intValue() : 0;
        feedbackField_ = makeRateTextField(frame, this, maxLength);
        feedbackField_->setPlaceholder(kFeedbackPlaceholder);
        feedbackField_->setAutoresizingMask(kFixedLeft);
        content.addSubview(feedbackField_);
    }
    if (info.rateAnnoy) {
        auto label = makeGrayLabel(info.rateAnnoy->showName.value_or(""));
        CGRect labelFrame = label->frame();
        // Puts the label's right edge at width − 110 and centres it in the band; a label 20 high
        // gets y + 35.
        labelFrame.origin = CGPointMake(width - kSubAnonyLabelFromRight - labelFrame.size.width,
                                        y + std::floor((kResultBandHeight - labelFrame.size.height) / 2));
        label->setFrame(labelFrame);
        label->setAutoresizingMask(kFixedRight);
        content.addSubview(label);
        rateAnonySwitch_ = makeRateSwitch(CGPointMake(width - kSubAnonySwitchFromRight, y + kSubAnonySwitchTop),
                                          *info.rateAnnoy);
        rateAnonySwitch_->setAutoresizingMask(kFixedRight);
        content.addSubview(rateAnonySwitch_);
    }
}

// Reads the current state of the controls, not the info. A key appears only for a control that
// exists, and a choice whose value comes back nil is left out.
Value QDXSubOrderRateInfoCell::rateResultDictionary() const {
    Value result = Value::dictionary();
    if (!subOrderRateInfo_) return result;
    const auto& info = *subOrderRateInfo_;
    result.setObjectForKey(Value(info.key.value_or("")), "key");
    if (info.orderMerchandiseScore && scoreStarControl_) {
        Value value = choiceValueAt(info.orderMerchandiseScore->choiceValueEnum, scoreStarControl_->staredIndex());
        if (!value.isNil()) result.setObjectForKey(value, "orderMerchandiseScore");
    }
    if (info.rateResult && segments_) {
        Value value = choiceValueAt(info.rateResult->choiceValueEnum, segments_->selectedIndex());
        if (!value.isNil()) result.setObjectForKey(value, "rateResult");
    }
    if (feedbackField_) result.setObjectForKey(Value(feedbackField_->text()), "feedback");
    // The switch is sent as the string 1 or 0.
    if (rateAnonySwitch_) result.setObjectForKey(Value(rateAnonySwitch_->isOn() ? "1" : "0"), "rateAnnoy");
    if (!extensionControls_.empty())
        result.setObjectForKey(extensionValues(extensionControls_, info.extendsRateOptions), "extendsRateOptions");
    return result;
}

// Defers to the shared shouldChangeCharacters helper for the text fields this cell builds.
bool QDXSubOrderRateInfoCell::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField,
                                                                                     NSRange range,
                                                                                     const std::string& replacement) {
    return shouldChangeCharacters(textField, range, replacement);
}
