/*
 * Builds the three rating rows once in the constructor, each a white title label and a red score
 * label. layoutSubviews only rewrites the score texts. setObject stores the item's rating record
 * and asks for layout only when the record pointer changes. Layout formats each score with its
 * difference through scoreText. scoreText falls back to the no-score text and uses
 * descriptionOfDSRScore for the comparison.
 */
#include "QDShopDSRCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDShopDSRCell, b) { b.selector("descriptionOfDSRScore:", &QDShopDSRCell::descriptionOfDSRScore); }

namespace {

constexpr const char* kDSRTitles[] = {"描述相符", "服务态度", "发货速度"};
constexpr double kDSRLeft = 20, kDSRTop = 20, kDSRLineStep = 30;
constexpr double kDSRTitleWidth = 60, kDSRLineHeight = 20;
constexpr double kDSRScoreGap = 10, kDSRScoreWidth = 200;
// Colour components on a 0–255 scale; they are divided by 255 where the colour is made.
constexpr double kDSRScoreRed = 240, kDSRScoreGreen = 82, kDSRScoreBlue = 82;
constexpr double kDSREvenBound = 0.5;

std::shared_ptr<UILabel> dsrLabel(UIView& content, const CGRect& frame, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    content.addSubview(label);
    return label;
}

}  // namespace

QDShopDSRCell::QDShopDSRCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto* content = contentView().get();
    // Row i sits at y = 20 + 30·i, giving 20, 50 and 80; each score starts at x = 20 + 60 + 10 =
    // 90.
    for (size_t i = 0; i < 3; ++i) {
        const double y = kDSRTop + double(i) * kDSRLineStep;
        titleLabels_[i] = dsrLabel(*content, CGRectMake(kDSRLeft, y, kDSRTitleWidth, kDSRLineHeight), UIColor::whiteColor());
        titleLabels_[i]->setText(kDSRTitles[i]);
        scoreLabels_[i] = dsrLabel(
            *content, CGRectMake(kDSRLeft + kDSRTitleWidth + kDSRScoreGap, y, kDSRScoreWidth, kDSRLineHeight),
            UIColor::colorWithRedGreenBlueAlpha(kDSRScoreRed / 255, kDSRScoreGreen / 255, kDSRScoreBlue / 255, 1));
    }
}

std::string QDShopDSRCell::descriptionOfDSRScore(const std::string& score) const {
    const double x = float(QDDataItem::doubleOf(score));  // as a float, as the server's texts are read
    // For example, "1.25" gives "高于同行1.25%", "-0.3" lies inside ±0.5 and gives "持平", and "-2"
    // gives "低于同行2.00%".
    if (x > -kDSREvenBound && x < kDSREvenBound) return kEvenText;
    if (x > 0) return NSString::stringWithFormat(kHigherFormat, x);
    // Negated so the lower text shows a positive amount.
    return NSString::stringWithFormat(kLowerFormat, -x);
}

std::string QDShopDSRCell::scoreText(const QDText& score, const QDText& difference) const {
    // A score not above 0 shows the no-score text with an empty comparison; the format still puts
    // a space between the two.
    const bool scored = float(QDDataItem::doubleOf(score)) > 0;
    return NSString::stringWithFormat("%@ %@", scored ? *score : std::string(kNoScoreText),
                                      scored ? descriptionOfDSRScore(QDDataItem::textOrEmpty(difference)) : std::string());
}

void QDShopDSRCell::setObject(std::shared_ptr<NSObject> object) {
    QDTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShopDSRItem>(object);
    auto dsr = item ? item->shopDSR() : nullptr;
    // The same record, including null twice, is already shown, so no layout is requested.
    if (dsr == shopDSR_) return;
    shopDSR_ = std::move(dsr);
    setNeedsLayout();
}

void QDShopDSRCell::layoutSubviews() {
    QDTableViewCell::layoutSubviews();
    // A missing record is laid out from a default-constructed one, so the labels are rewritten
    // rather than left showing the previous record.
    const QDKapiShopDSRScore empty;
    const QDKapiShopDSRScore& dsr = shopDSR_ ? *shopDSR_ : empty;
    scoreLabels_[0]->setText(scoreText(dsr.merchandisScore, dsr.mg));
    scoreLabels_[1]->setText(scoreText(dsr.serviceScore, dsr.sg));
    scoreLabels_[2]->setText(scoreText(dsr.consignmentScore, dsr.cg));
}
