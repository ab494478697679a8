/*
 * Builds a result or question sheet from an SPTipDialogInfo while the controller is constructed.
 * The constructor places a white sheet at the bottom of the screen. createDialogWithInfo then
 * measures the title and the detail lines and grows the sheet upward as far as it may. It lays the
 * lines in the column, or in a scrolling band when they still do not fit, and adds buttons by
 * dialog type. When there is a band, showWholeLinesAndScrollMark trims it to whole lines and makes
 * SPTipScrollMark its delegate, which moves a grey mark as the lines scroll. The buttons report to
 * the shared lib.
 */
#include "SPTipdialogViewController.h"

#include <algorithm>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Libraries/SPForQuenda/Widgets/SPSheetButton.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIStringDrawing.h"

// These selector names must match the strings passed to SPSheetButton::addTo below.
QD_REGISTER_CLASS(SPTipdialogViewController, b) {
    b.selector("confirmBtnClick:", &SPTipdialogViewController::confirmBtnClick);
    b.selector("backBtnClick:", &SPTipdialogViewController::backBtnClick);
}

namespace {

constexpr double kTipTitleFontSize = 24;
constexpr double kTipDetailFontSize = 16;
// What the content adds up to for the device line and for each tip.
constexpr double kTipSmallLineAdvance = 24;
// The title under the buttons.
constexpr double kTipButtonTitleGap = 18;
// Higher than any text the sheet shows.
constexpr double kTipUnlimitedHeight = 100000;

// Measures the text wrapped at any character, in the system font at the given width, with the
// height effectively unbounded; the result is the full wrapped height.
CGSize tipWrappedSize(const std::string& text, double fontSize, double width) {
    return sizeWithFontConstrainedToSizeLineBreakMode(text, *UIFont::systemFontOfSize(fontSize),
                                                      CGSizeMake(width, kTipUnlimitedHeight),
                                                      UILineBreakModeCharacterWrap);
}

// True when the title ends with one of the three full-width closing marks.
bool tipEndsWithClosingMark(const std::string& title) {
    for (const char* mark : {"！", "。", "？"})
        if (title.ends_with(mark)) return true;
    return false;
}

}  // namespace

SPTipdialogViewController::SPTipdialogViewController(std::shared_ptr<SPTipDialogInfo> info)
    : dialoginfo_(std::move(info)) {
    CGSize screen = SPOrientation::screenSizeInCurrentOrientation();
    auto sheet = view();
    // The sheet starts at its normal height, with its bottom kSheetBottomGap above the screen's
    // bottom; createDialogWithInfo may later raise its top.
    sheet->setFrame(CGRectMake(0, screen.height - kSheetHeight - kSheetBottomGap, screen.width, kSheetHeight));
    sheet->setBackgroundColor(UIColor::whiteColor());
    sheet->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                               UIViewAutoresizingFlexibleBottomMargin);
    sheet->setAutoresizesSubviews(true);
    // A null info is replaced by a default one, so that both the build and confirmBtnClick, which
    // dereferences dialoginfo_, have an object to use.
    if (!dialoginfo_) dialoginfo_ = std::make_shared<SPTipDialogInfo>();
    dialogType_ = dialoginfo_->dialogtype();
    createDialogWithInfo(*dialoginfo_);
}

void SPTipdialogViewController::createDialogWithInfo(const SPTipDialogInfo& info) {
    auto sheet = view();
    double viewWidth = sheet->bounds().size.width;
    double columnX = (viewWidth - kColumnWidth) / 2;

    // Only the content, the account and the tips count as details. A count or a device name on its
    // own still gets the title-only top, and the title is then centred.
    bool hasDetails = !info.content().empty() || !info.accountInfo().empty() || !info.tipsArray().empty();
    double top = hasDetails ? kTopWithDetails : kTopTitleOnly;

    // A title that wraps and ends in a closing mark gets the wider line.
    const std::string& title = info.title();
    double oneLine = sizeWithFont(title, *UIFont::systemFontOfSize(kTipTitleFontSize)).height;
    double wrapped = tipWrappedSize(title, kTipTitleFontSize, kColumnWidth).height;
    // A wrapped height greater than the one-line height means several lines; for example, 58 over
    // 29 gives 2. An empty title measures 0 and keeps the column width.
    bool severalLines = oneLine > 0 && wrapped / oneLine > 1;
    double width = severalLines && tipEndsWithClosingMark(title) ? kWideTitleWidth : kColumnWidth;
    CGSize titleSize = tipWrappedSize(title, kTipTitleFontSize, width);

    // The detail lines: their texts and the font they are measured in.
    struct DetailLine {
        std::string text;
        double measured;  // the height the content adds up
    };
    std::vector<DetailLine> details;
    auto detailHeight = [](const std::string& text) { return tipWrappedSize(text, kTipDetailFontSize, kColumnWidth).height; };
    if (!info.content().empty()) details.push_back({info.content(), detailHeight(info.content())});
    if (!info.accountInfo().empty()) {
        std::string account = SPUIToolsFunction::stringgetCount(info.accountInfo());
        details.push_back({account, detailHeight(account)});
    }
    if (!info.payCount().empty()) {
        // The count's line is reckoned by the bare number.
        std::string count = info.dialogtype() == 0 ? SPUIToolsFunction::stringsuccessorder(info.payCount())
                                                   : SPUIToolsFunction::stringfailorder(info.payCount());
        // The line shows the formatted count, but its reckoned height comes from the bare
        // payCount.
        details.push_back({count, detailHeight(info.payCount())});
    }
    double contentHeight = titleSize.height;
    // Each detail adds its height plus kLineGap, while the device line and each tip add only
    // kTipSmallLineAdvance; the layout below gives each of these kSmallLineHeight + kLineGap.
    for (const auto& line : details) contentHeight += line.measured + kLineGap;
    if (!info.deviceName().empty()) contentHeight += kTipSmallLineAdvance;
    contentHeight += kTipSmallLineAdvance * double(info.tipsArray().size());

    // The sheet grows upward (the buttons going down with the band) until every line shows;
    // only lines beyond the tallest sheet scroll.
    const double grow = std::clamp(contentHeight - (kContentBottom - top), 0.0, kTallestSheetHeight - kSheetHeight);
    const double sheetHeight = kSheetHeight + grow;
    CGRect sheetFrame = sheet->frame();
    // The origin moves up by the growth, so the bottom edge stays where the constructor put it.
    sheetFrame.origin.y += sheetFrame.size.height - sheetHeight;
    sheetFrame.size.height = sheetHeight;
    sheet->setFrame(sheetFrame);
    auto column = std::make_shared<UIView>(CGRectMake(columnX, 0, kColumnWidth, sheetHeight));
    column->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    sheet->addSubview(column);

    // Where the lines go: the column, or a scrolling band above the buttons.
    std::shared_ptr<UIView> lines = column;
    double y = top;
    const double contentBottom = kContentBottom + grow;
    // The content still overflows only when grow reached its upper limit; below that limit the
    // room equals the content height exactly.
    bool scrolls = contentHeight > contentBottom - top;
    if (scrolls) {
        tipScrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, top, viewWidth, contentBottom - top));
        tipScrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleLeftMargin |
                                            UIViewAutoresizingFlexibleRightMargin);
        tipScrollView_->setContentSize(CGSizeMake(viewWidth, contentHeight));
        lines = std::make_shared<UIView>(CGRectMake(int(columnX), 0, kColumnWidth, contentHeight));
        lines->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
        tipScrollView_->addSubview(lines);
        // The column is widened to the whole sheet so the band can span it, which is why the
        // buttons later add columnX themselves.
        column->setFrame(sheet->bounds());
        column->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        column->addSubview(tipScrollView_);
        // From here on, positions are inside the lines view, which starts at 0.
        y = 0;
    }

    // A title alone is centred by the width its text takes.
    CGRect titleFrame = CGRectMake(0, y, width, titleSize.height);
    // The title is centred only when it stands alone and is narrower than the column.
    if (!scrolls && !hasDetails && titleSize.width < kColumnWidth)
        titleFrame.origin.x = int((kColumnWidth - titleSize.width) / 2);
    auto titleLabel = SPUIToolsFunction::createTitlelabelSetString(titleFrame, title);
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(UILineBreakModeCharacterWrap);
    lines->addSubview(titleLabel);
    // Each line's bottom is kept in the lines view's coordinates, so that the band can be trimmed
    // to whole lines.
    std::vector<double> lineBottoms{CGRectGetMaxY(titleFrame)};
    y = CGRectGetMaxY(titleFrame) + kLineGap;

    for (const auto& line : details) {
        double height = tipWrappedSize(line.text, kTipDetailFontSize, width).height;
        auto label = SPUIToolsFunction::createblacklabelSetString(CGRectMake(0, y, width, height), line.text);
        label->setNumberOfLines(0);
        label->setLineBreakMode(UILineBreakModeCharacterWrap);
        lines->addSubview(label);
        lineBottoms.push_back(y + height);
        y += height + kLineGap;
    }
    if (!info.deviceName().empty()) {
        lines->addSubview(SPUIToolsFunction::createlabelSetString(CGRectMake(0, y, width, kSmallLineHeight),
                                                                  "当前设备: " + info.deviceName()));
        lineBottoms.push_back(y + kSmallLineHeight);
        y += kSmallLineHeight + kLineGap;
    }
    for (const auto& tip : info.tipsArray()) {
        lines->addSubview(SPUIToolsFunction::createlabelSetString(CGRectMake(0, y, kTipWidth, kSmallLineHeight), tip));
        lineBottoms.push_back(y + kSmallLineHeight);
        y += kSmallLineHeight + kLineGap;
    }
    // The room passed in is the band's untrimmed height.
    if (scrolls) showWholeLinesAndScrollMark(lineBottoms, contentBottom - top);

    // The buttons, placed in the 340-point column even when the column spans the sheet, under
    // the band as far as it grew.
    double columnLeft = scrolls ? int(columnX) : 0;
    const double buttonsY = kButtonsY + grow;
    // Type 2 gets a confirm and a back button side by side; every other type gets a single centred
    // confirm.
    if (info.dialogtype() == 2) {
        SPSheetButton::addTo(*column, "comfirm", "确定", CGPointMake(columnLeft + kQuestionConfirmX, buttonsY),
                             kTipButtonTitleGap, this, "confirmBtnClick:");
        SPSheetButton::addTo(*column, "back", "返回", CGPointMake(columnLeft + kQuestionBackX, buttonsY),
                             kTipButtonTitleGap, this, "backBtnClick:");
    } else {
        // Only a success confirms under the tick; a failure or a tip has a button of its own.
        double x = (column->bounds().size.width - SPSheetButton::kSize) / 2;
        SPSheetButton::addTo(*column, info.dialogtype() == 0 ? "comfirm" : kNoticeConfirmPicture, "确定",
                             CGPointMake(x, buttonsY), kTipButtonTitleGap, this, "confirmBtnClick:");
    }
}

// The band ends under the last line that shows whole (none is cut at its edge), and a mark at
// its right edge, as long as the band is against the content, tells that the lines scroll
// and how far: it follows the scrolling.
void SPTipdialogViewController::showWholeLinesAndScrollMark(const std::vector<double>& lineBottoms, double room) {
    // whole becomes the lowest line bottom that fits in the room. With room 150 and bottoms 30,
    // 70, 110 and 160, it is 110; the line ending at 160 is reached by scrolling. If no line fits,
    // the band keeps the full room.
    double whole = 0;
    for (double bottom : lineBottoms)
        if (bottom <= room) whole = std::max(whole, bottom);
    if (whole <= 0) whole = room;
    CGRect band = tipScrollView_->frame();
    band.size.height = whole;
    tipScrollView_->setFrame(band);
    const double content = tipScrollView_->contentSize().height;
    const double linesX = int((band.size.width - kColumnWidth) / 2);
    // The mark's height is whole²/content, so a band of 110 over content of 220 gives 55, but
    // never less than kScrollMarkMinHeight.
    auto mark = std::make_shared<UIView>(CGRectMake(linesX + kColumnWidth + kScrollMarkInset, band.origin.y, kScrollMarkWidth,
                                                    std::max(kScrollMarkMinHeight, whole * whole / content)));
    mark->setBackgroundColor(SPPub::colorWithGrey(kScrollMarkGrey));
    mark->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    // The mark is added to the band's superview, not to the band itself, so that it does not
    // scroll with the lines.
    tipScrollView_->superview()->addSubview(mark);
    // The controller keeps the delegate object in scrollMark_; the band receives it wrapped in
    // WeakDelegate.
    scrollMark_ = std::make_shared<SPTipScrollMark>(mark);
    tipScrollView_->setDelegate(WeakDelegate<UIScrollViewDelegate>(scrollMark_));
}

void SPTipScrollMark::scrollViewDidScroll(UIScrollView* scrollView) {
    auto mark = mark_.lock();
    if (!mark || !scrollView) return;
    const CGRect band = scrollView->frame();
    const double content = scrollView->contentSize().height;
    const double travel = content - band.size.height;
    // When the content is no taller than the band there is nothing to follow, and the mark stays
    // where it is.
    if (travel <= 0) return;
    // The offset is clamped so that a bounce past either end does not move the mark outside the
    // band.
    const double offset = std::clamp(scrollView->contentOffset().y, 0.0, travel);
    CGRect frame = mark->frame();
    // With a band of 120, a mark of 48 and content of 300, travel is 180; an offset of 90 puts the
    // mark at band.y + 72 × 0.5 = band.y + 36.
    frame.origin.y = band.origin.y + (band.size.height - frame.size.height) * offset / travel;
    mark->setFrame(frame);
}

void SPTipdialogViewController::confirmBtnClick(const std::shared_ptr<NSObject>&) {
    // The info's status type is passed to the lib, which decides what happens next.
    SPForQuendaLib::shareLib()->confirmTipDialogWithStatusType(dialoginfo_->statusType());
}

void SPTipdialogViewController::backBtnClick(const std::shared_ptr<NSObject>&) {
    SPForQuendaLib::shareLib()->cancelTipDialog();
}

void SPTipdialogViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation) {
    // Only the band's content width follows the new screen width; its height stays unchanged.
    if (!tipScrollView_) return;
    double width = SPOrientation::screenSizeInCurrentOrientation().width;
    tipScrollView_->setContentSize(CGSizeMake(width, tipScrollView_->contentSize().height));
}
