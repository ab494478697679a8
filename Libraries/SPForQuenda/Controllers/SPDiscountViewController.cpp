/*
 * Builds a bottom sheet that sums up a payment with a discount card and hands its two buttons to
 * the library. The constructor fills info_ (a default when none is given) and lays the sheet out
 * at once through setDiscountViewInfo. Rows are stacked in a centred column, one under the last
 * label; when there are tips, the rows go into a scrolling band inside the column, sized for five
 * rows plus one line per tip. Back cancels the tip dialog and confirm pays with the discount card,
 * both through the shared library object; the sheet does not dismiss itself.
 */
#include "SPDiscountViewController.h"

#include <algorithm>

#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Libraries/SPForQuenda/Widgets/SPSheetButton.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_REGISTER_CLASS(SPDiscountViewController, b) {
    b.selector("backBtnClick:", &SPDiscountViewController::backBtnClick);
    b.selector("confirmBtnClick:", &SPDiscountViewController::confirmBtnClick);
}

namespace {

constexpr double kDiscountRowFontSize = 16;
constexpr double kDiscountSmallFontSize = 12;
constexpr double kDiscountNoticeFontSize = 14;
// Rows the scrolling band is sized for, besides one line per tip.
constexpr int kDiscountBandRows = 5;

using DiscountLabelMaker = std::shared_ptr<UILabel> (*)(const CGRect&, const std::string&);

// A label of the maker's kind, as large as its text in the system font of that size.
std::shared_ptr<UILabel> discountLabel(DiscountLabelMaker make, const std::string& text, double fontSize, double x,
                                       double y) {
    // The label is measured and then set in the same font, so its frame fits its text.
    CGSize size = sizeWithFont(text, *UIFont::systemFontOfSize(fontSize));
    auto label = make(CGRectMake(x, y, size.width, size.height), text);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    return label;
}

// The same, its right edge on the container's.
std::shared_ptr<UILabel> discountValueLabel(DiscountLabelMaker make, const std::string& text, double fontSize,
                                            double containerWidth, double y) {
    auto label = discountLabel(make, text, fontSize, 0, y);
    CGRect frame = label->frame();
    // Right-aligned: a label 80 wide in a 400-wide column gets an x of 320.
    frame.origin.x = containerWidth - frame.size.width;
    label->setFrame(frame);
    return label;
}

}  // namespace

SPDiscountViewController::SPDiscountViewController(std::shared_ptr<SPDiscountTipInfo> info) : info_(std::move(info)) {
    // A null info becomes a default one, so the layout always has fields to read.
    if (!info_) info_ = std::make_shared<SPDiscountTipInfo>();
    setDiscountViewInfo(*info_);
}

void SPDiscountViewController::setDiscountViewInfo(const SPDiscountTipInfo& info) {
    CGRect bounds = UIScreen::mainScreen()->bounds();
    // The sheet's top lies kSheetHeight above the screen's long side; its width is the screen
    // width in the current orientation.
    double longSide = std::max(bounds.size.width, bounds.size.height);
    auto sheet = view();
    sheet->setFrame(
        CGRectMake(0, longSide - kSheetHeight, SPOrientation::screenSizeInCurrentOrientation().width, kSheetHeight));
    sheet->setBackgroundColor(UIColor::whiteColor());
    sheet->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                               UIViewAutoresizingFlexibleBottomMargin);
    sheet->setAutoresizesSubviews(true);

    // The column is centred: its x is half of the sheet width less kColumnWidth.
    autoView_ = std::make_shared<UIView>(
        CGRectMake((sheet->bounds().size.width - kColumnWidth) / 2, 0, kColumnWidth, kSheetHeight));
    autoView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    sheet->addSubview(autoView_);

    // The rows go into the column, or into the scrolling band when there are tips.
    std::shared_ptr<UIView> rows = autoView_;
    double y = kRowsTop;
    const auto& tips = info.tipArray();
    if (!tips.empty()) {
        double rowLine = UIFont::systemFontOfSize(kDiscountRowFontSize)->lineHeight() + kRowGap;
        double tipLine = UIFont::systemFontOfSize(kDiscountSmallFontSize)->lineHeight() + kRowGap;
        tipScrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, kRowsTop, kColumnWidth, kTipBandHeight));
        tipScrollView_->setContentSize(
            CGSizeMake(kColumnWidth, kDiscountBandRows * rowLine + double(tips.size()) * tipLine));
        autoView_->addSubview(tipScrollView_);
        rows = tipScrollView_;
        // The band already starts at kRowsTop, so rows inside it start at 0.
        y = 0;
    }
    double width = kColumnWidth;

    // Each row starts 10 points under the previous row's label.
    auto payTitle = discountLabel(SPUIToolsFunction::creategraylabelSetString, "快捷支付", kDiscountRowFontSize, 0, y);
    payTitle->setTag(kPayTitleTag);
    rows->addSubview(payTitle);
    rows->addSubview(discountValueLabel(SPUIToolsFunction::createblacklabelSetString, info.carinfo(),
                                        kDiscountRowFontSize, width, y));
    // last holds the lowest label so far; nextRowY reads it, and the tips and the notice are
    // placed from it.
    std::shared_ptr<UILabel> last = payTitle;
    auto nextRowY = [&] { return last->frame().origin.y + last->frame().size.height + kRowGap; };
    if (!info.discount().empty()) {
        y = nextRowY();
        last = discountLabel(SPUIToolsFunction::creategraylabelSetString, "抵扣金额", kDiscountRowFontSize, 0, y);
        rows->addSubview(last);
        rows->addSubview(discountValueLabel(SPUIToolsFunction::createcolorlabelSetstring, info.discount(),
                                            kDiscountRowFontSize, width, y));
    }
    if (!info.discountinfo().empty()) {
        y = nextRowY();
        // This row has only a right-aligned value, in the small font.
        last = discountValueLabel(SPUIToolsFunction::createcolorlabelSetstring, info.discountinfo(),
                                  kDiscountSmallFontSize, width, y);
        rows->addSubview(last);
    }
    if (!info.paymoney().empty()) {
        y = nextRowY();
        last = discountLabel(SPUIToolsFunction::creategraylabelSetString, "支付金额", kDiscountRowFontSize, 0, y);
        rows->addSubview(last);
        // The pay amount is shown with "元" added to it.
        rows->addSubview(discountValueLabel(SPUIToolsFunction::createcolorlabelSetstring, info.paymoney() + "元",
                                            kDiscountRowFontSize, width, y));
    }
    // Each tip's y: the previous line's y, plus the tip's own height and the gap.
    for (const auto& tip : tips) {
        double tipHeight = sizeWithFont(tip, *UIFont::systemFontOfSize(kDiscountSmallFontSize)).height;
        last = discountLabel(SPUIToolsFunction::createTiplabelSetString, tip, kDiscountSmallFontSize, 0,
                             last->frame().origin.y + tipHeight + kTipGap);
        rows->addSubview(last);
    }
    if (info.showTipInfo()) {
        // The notice sits under the last label; the icon takes the image's size, which is zero
        // when the image does not load, and the text starts just right of it.
        double noticeY = last->frame().origin.y + last->frame().size.height + kNoticeGap;
        auto icon = SPUIToolsFunction::loadimage("info_icon");
        CGSize iconSize = icon ? icon->size() : CGSizeZero;
        auto iconView = std::make_shared<UIImageView>(CGRectMake(0, noticeY, iconSize.width, iconSize.height));
        iconView->setImage(icon);
        rows->addSubview(iconView);
        rows->addSubview(discountLabel(SPUIToolsFunction::creatcontentlabelSetString, "您已开启免密码支付功能。",
                                       kDiscountNoticeFontSize, iconSize.width + kNoticeGap, noticeY));
    }

    // The buttons go on the column, not in the band, so they stay put while the band scrolls.
    SPSheetButton::addTo(*autoView_, "back", "返回", CGPointMake(kBackX, kButtonsY), kButtonTitleGap, this,
                         "backBtnClick:");
    SPSheetButton::addTo(*autoView_, "comfirm", "确认", CGPointMake(kConfirmX, kButtonsY), kButtonTitleGap, this,
                         "confirmBtnClick:");
}

void SPDiscountViewController::backBtnClick(const std::shared_ptr<NSObject>&) {
    // Back only asks the library to cancel the tip dialog.
    SPForQuendaLib::shareLib()->cancelTipDialog();
}

void SPDiscountViewController::confirmBtnClick(const std::shared_ptr<NSObject>&) {
    // Confirm leaves the payment with the discount card to the library.
    SPForQuendaLib::shareLib()->payWithDiscountCard();
}
