/*
 * Builds the left pane of the new card page from SPNewCardInfo. It shows the bank name as a title
 * with a line under it, then rows stacked downwards for the discount, the amount to pay, and the
 * holder's name and certificate number, each only when its text is non-empty. The tips view sits
 * at the bottom. Each row is an SPDisplayCellProxy kept in bankInfoDictionary_ under its label
 * key. The running y is shared by the helper lambdas, so the order of the blocks below sets the
 * order of the rows.
 */
#include "SPCardLeftView.h"

#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPTipsView.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(SPCardLeftView)

namespace {

constexpr double kLeftPaneX = 55;
constexpr double kLeftPaneValueX = 130;
constexpr double kLeftPaneLabelWidth = 200;
constexpr double kLeftPaneRowHeight = 18;
constexpr double kLeftPaneRowStep = 28;
constexpr CGRect kLeftPaneTitleFrame{{55, 70}, {290, 20}};
constexpr CGRect kLeftPaneTipsFrame{{55, 300}, {290, 12}};
constexpr CGSize kLeftPaneLineSize{270, 3};
constexpr double kLeftPaneTitleLineY = 100;
constexpr double kLeftPaneAmountFontSize = 24;
constexpr double kLeftPaneAmountHeight = 22;

}  // namespace

SPCardLeftView::SPCardLeftView(const std::shared_ptr<SPNewCardInfo>& info) : UIView(kFrame) {
    titleLb_ = std::make_shared<SPLabel>(kLeftPaneTitleFrame, 11);
    if (info) titleLb_->setText(info->bankName());
    addSubview(titleLb_);
    addLine(kLeftPaneTitleLineY);
    // With no info, the pane holds only the empty title and its line.
    if (!info) return;

    // The model keeps a missing text as an empty one: an empty value counts as absent.
    auto orange = SPPub::colorWithRedGreenBlue(255, 71, 4);
    double y = kFirstRowY;
    // Places the name and value labels at the current y and records the row under its key. A
    // second row with the same key would replace the first in the dictionary.
    auto addRow = [&](const char* key, const std::string& value) {
        auto row = SPDisplayCellProxy::proxyWithType(0);
        row->infoNameLabel()->setText(NSString::stringWithFormat("%@ :", key));
        row->infoValueLabel()->setText(value);
        row->infoNameLabel()->setFrame(CGRectMake(kLeftPaneX, y, kLeftPaneLabelWidth, kLeftPaneRowHeight));
        row->infoValueLabel()->setFrame(CGRectMake(kLeftPaneValueX, y, kLeftPaneLabelWidth, kLeftPaneRowHeight));
        bankInfoDictionary_[key] = row;
        return row;
    };
    // Adds the row's labels and advances y one row step. The callers' extra increments come before
    // this call.
    auto finishRow = [&](const std::shared_ptr<SPDisplayCellProxy>& row) {
        addSubview(row->infoNameLabel());
        addSubview(row->infoValueLabel());
        y += kLeftPaneRowStep;
    };

    // The discount row takes two lines, the amount and then the description one step lower, with a
    // line at y+54. In total y moves 37+28=65, so from y0 the next row starts at y0+65.
    if (const auto& discount = info->discount(); discount && !discount->discountamt().empty()) {
        auto row = addRow(kDiscountKey, discount->discountamt());
        row->infoValueLabel()->setTextColor(orange);
        row->infoUnitLabel()->setText(discount->discountdesc());
        row->infoUnitLabel()->setFrame(
            CGRectMake(kLeftPaneValueX, y + kLeftPaneRowStep, kLeftPaneLabelWidth, kLeftPaneRowHeight));
        addSubview(row->infoUnitLabel());
        addLine(y + 54);
        y += 37;
        finishRow(row);
    }
    // The amount uses a 24 point font in a taller 22 point frame. Its line sits one step down and
    // y advances 11+28=39.
    if (!info->tradeFee().empty()) {
        auto row = addRow(kPaymentKey, info->tradeFee());
        row->infoValueLabel()->setFont(UIFont::systemFontOfSize(kLeftPaneAmountFontSize));
        row->infoValueLabel()->setTextColor(orange);
        row->infoValueLabel()->setFrame(CGRectMake(kLeftPaneValueX, y, kLeftPaneLabelWidth, kLeftPaneAmountHeight));
        addSubview(row->infoUnitLabel());
        addLine(y + kLeftPaneRowStep);
        y += 11;
        finishRow(row);
    }
    if (const auto& holder = info->userinfo()) {
        // The holder rows are plain 28 point steps, and each is skipped separately when its text
        // is empty.
        if (!holder->userName().empty()) finishRow(addRow(kNameKey, holder->userName()));
        if (!holder->certNum().empty()) finishRow(addRow(kCertKey, holder->certNum()));
    }

    tipsView_ = std::make_shared<SPTipsView>(info, kLeftPaneTipsFrame);
    addSubview(tipsView_);
    // The height is read only after the view is built, so the frame is set again to anchor its
    // bottom edge at kTipsBottom whatever its height.
    double h = tipsView_->getHeight();
    tipsView_->setFrame(CGRectMake(kLeftPaneX, kTipsBottom - h, kLeftPaneTipsFrame.size.width, h));
}

void SPCardLeftView::addLine(double y) {
    // Each separator is a 270 by 3 image at the pane's left x, 55.
    auto line = std::make_shared<UIImageView>(CGRect{{kLeftPaneX, y}, kLeftPaneLineSize});
    line->setImage(ResCache::LoadImageRes("bank_line.png"));
    addSubview(line);
}
