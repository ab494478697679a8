/*
 * Builds the first row of an item's detail table from a QDKapiItemDetailModel. setItemDetailModel
 * clears the content view, then adds the photo strip (or a placeholder image), the summary view
 * made from summaryItems, the buy button placed under it and a separator, and sets the cell's
 * height from the button's bottom. refreshSummary swaps in a freshly built summary view and leaves
 * the rest alone. The cell is the strip's delegate, presenting a modal photo browser on a tap, and
 * also the browser's delegate, answering with the strip's photos.
 */
#include "QDXItemDetailSummaryCell.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUtility/Plist.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemServiceIconView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailRowSeparator.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"

QD_IMPLEMENT_CLASS(QDXItemDetailSummaryCell)

namespace {

// The grey level used for the disabled buy button's title.
constexpr double kSummaryCellGrey = 102.0 / 255;
// Keeps 8 points at each side of the button background from stretching when it is resized.
constexpr UIEdgeInsets kSummaryBuyButtonCaps{0, 8, 0, 8};

// A millisecond time stamp as seconds (0 when it is not a number).
double summaryCellSecondsOf(const std::optional<std::string>& milliseconds) {
    // A missing value counts as 0, and a result that is NaN or infinite also becomes 0; e.g.
    // "90000" gives 90 seconds.
    if (!milliseconds) return 0;
    double value = Value(*milliseconds).doubleValue();
    return std::isfinite(value) ? value / 1000 : 0;
}

}  // namespace

std::string QDXItemDetailSummaryCell::swarmCountdownText(double now, const std::optional<std::string>& startMilliseconds,
                                                         const std::optional<std::string>& endMilliseconds) {
    const double start = summaryCellSecondsOf(startMilliseconds), end = summaryCellSecondsOf(endMilliseconds);
    // Counts down to the start while it lies ahead, to the end up to and including it, and shows 0
    // after the end; e.g. now 100, start 50 and end 3700 give 3600 s, which is "1小时0分钟".
    double remaining = 0;
    if (now < start) remaining = start - now;
    else if (now <= end) remaining = end - now;
    // Whole seconds, kept within what the hours can count.
    const int64_t seconds = int64_t(std::clamp(std::trunc(remaining), 0.0, 3600.0 * INT32_MAX));
    // E.g. 3725 s gives 1 hour and 2 minutes; the leftover 5 seconds are dropped.
    return std::to_string(seconds / 3600) + "小时" + std::to_string((seconds % 3600) / 60) + "分钟";
}

std::vector<std::shared_ptr<QDKapiItemSummaryItem>> QDXItemDetailSummaryCell::summaryItems() const {
    // Requires a non-null itemDetailModel_; it is reached only through makeSummaryView, after
    // setItemDetailModel or refreshSummary has checked for one.
    const auto& model = *itemDetailModel_;
    const auto& item = model.item;
    // Reads one text field through a member pointer, giving nullopt when the model has no item.
    auto text = [&](const QDText QDKapiItem::*field) -> std::optional<std::string> {
        return item ? item.get()->*field : std::nullopt;
    };
    std::vector<std::shared_ptr<QDKapiItemSummaryItem>> rows;
    // Appends a row and returns it so the caller can attach a custom value view.
    auto row = [&](std::string title, std::optional<std::string> value) {
        rows.push_back(std::make_shared<QDKapiItemSummaryItem>(std::move(title), std::move(value)));
        return rows.back();
    };
    row("运费", model.deliveryInfo());
    row("最近售出", text(&QDKapiItem::totalSoldQuantity));
    row("收藏人气", text(&QDKapiItem::favcount));
    // The seckill row appears only when the item's tag has the seckill bit and the model gives a
    // waiting time.
    if (item && (item->tagValue() & QDKapiItem::kTagSeckill))
        if (auto waiting = model.seckillWattingTime()) row("距离开始", *waiting);
    row("宝贝类型", text(&QDKapiItem::stuffStatus));
    row("所在地区", text(&QDKapiItem::location));

    auto services = std::make_shared<QDKapiItemServiceIconView>(kServiceIconFrame);
    services->setupIconsFromItemDetail(itemDetailModel_);
    // The services row is added only when the icon view ends up with a positive height.
    if (services->frame().size.height > 0) row("服务", std::nullopt)->setCustomValueView(services);

    if (const auto& swarm = model.swarmItemInfo) {
        // A countdown row appears only for group buying that is waiting to start or open to buy,
        // labelled by which of the two it is and timed against the VOX timestamp.
        const bool waiting = QDDataItem::equals(swarm->swarmItemStatus, "WAIT_FOR_START");
        if (waiting || QDDataItem::equals(swarm->swarmItemStatus, "AVAIL_BUY"))
            row(waiting ? "开团倒计时" : "剩余时间",
                swarmCountdownText(VOX::timestamp().timeIntervalSince1970, swarm->onlineStartTime, swarm->onlineEndTime));
    }

    row("卖家昵称", model.seller ? model.seller->nick : std::nullopt);
    auto credit = std::make_shared<QDUserCreditView>(CGRectZero);
    // A missing seller or credit record gives level 0.
    credit->sellerCreditViewWithLevel(model.seller && model.seller->seller_credit ? model.seller->seller_credit->level : 0);
    row("卖家信用", std::nullopt)->setCustomValueView(credit);
    return rows;
}

void QDXItemDetailSummaryCell::setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model) {
    // The same model pointer keeps the cell as it is; any other, null included, tears everything
    // down first.
    if (model == itemDetailModel_) return;
    auto content = contentView();
    // Iterates over a copy of the subview list, because each removal changes the original.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(content->subviews())) view->removeFromSuperview();
    photoBrowseView_.reset();
    placeholderView_.reset();
    summaryView_.reset();
    buyButton_.reset();
    separator_.reset();
    itemDetailModel_ = std::move(model);
    // A null model leaves an empty content view, and the frame is left unchanged.
    if (!itemDetailModel_) return;

    // 1. The photo strip, or the placeholder in it for an item without pictures.
    photoBrowseView_ = std::make_shared<FlatPhotoBrowseView>(CGRectMake(0, 0, kPhotoSide, kPhotoSide));
    photoBrowseView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    photoBrowseView_->setKeyPath(std::string("url"));
    // Photo URLs get the retina or the normal size suffix depending on the display.
    photoBrowseView_->setUrlSuffix(std::string(Plist::instance()->retinaDisplay() ? kRetinaPhotoSuffix : kPhotoSuffix));
    photoBrowseView_->setPhotoSize({kPhotoSide, kPhotoSide});
    photoBrowseView_->setDelegate(this);
    photoBrowseView_->setShowPageControl(true);
    photoBrowseView_->setUseRoundCorner(false);
    const auto& item = itemDetailModel_->item;
    // Without picture paths the strip gets no photos, and a placeholder image the size of the
    // strip is added inside it instead.
    if (item && !item->picsPath.empty()) {
        Array photos;
        for (const auto& path : item->picsPath) photos.push_back(Value(path));
        photoBrowseView_->setPhotos(std::move(photos));
    } else {
        auto placeholder = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
            UIImage::imageNamed(RemoteImageViewQDXDefaultImage::kQDXSysDefaultImageName), UIColor::whiteColor(),
            {kPhotoSide, kPhotoSide});
        auto imageView = std::make_shared<UIImageView>(placeholder);
        imageView->setFrame(CGRectMake(0, 0, kPhotoSide, kPhotoSide));
        imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        photoBrowseView_->addSubview(imageView);
        placeholderView_ = imageView;
    }
    content->addSubview(photoBrowseView_);

    // 2, 3. The summary rows beside it.
    summaryView_ = makeSummaryView();
    const CGRect summary = summaryView_->frame();
    content->addSubview(summaryView_);

    // 4. The buy button under them.
    buildBuyButton(summary.size.height);
    content->addSubview(buyButton_);

    // 5, 6. The separator, and the cell's height.
    separator_ = QDXItemDetailRowSeparator::addToContentView(*content);
    // The height is the button's bottom plus 24; e.g. a 180-point summary puts the button at
    // max(213, 190) = 213, its bottom at 261 and the height at 285.
    setFrame(CGRectMake(0, 0, kCellWidth, CGRectGetMaxY(buyButton_->frame()) + kBottomMargin));
}

std::shared_ptr<QDKapiItemSummaryView> QDXItemDetailSummaryCell::makeSummaryView() const {
    // Laid out at 280 × 200, then sized to its rows and moved to x 280 at the top, to the right of
    // the 264-wide strip.
    auto view = std::make_shared<QDKapiItemSummaryView>(CGRect{{0, 0}, kSummarySize}, summaryItems());
    view->sizeToFit();
    view->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    CGRect frame = view->frame();
    frame.origin = {kSummaryX, 0};
    view->setFrame(frame);
    return view;
}

void QDXItemDetailSummaryCell::refreshSummary() {
    if (!itemDetailModel_ || !summaryView_) return;
    auto fresh = makeSummaryView();
    // Inserted above the old view before that view is removed, so the new one takes the same place
    // among its siblings.
    contentView()->insertSubviewAboveSubview(fresh, summaryView_);
    summaryView_->removeFromSuperview();
    summaryView_ = std::move(fresh);
}

void QDXItemDetailSummaryCell::buildBuyButton(double summaryHeight) {
    buyButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // E.g. a 230-point summary puts the button at 240; a shorter summary keeps it at 213.
    const double y = std::max(kBuyButtonMinY, summaryHeight + kBuyButtonGap);
    buyButton_->setFrame(CGRect{{kSummaryX, y}, kBuyButtonSize});
    buyButton_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    buyButton_->setTitleForState(itemDetailModel_->titleForBuyButton(), UIControlStateNormal);
    auto font = QDFont::fzltFontOfSize(kBuyButtonFontSize);
    // Uses the system font when the custom font is unavailable.
    buyButton_->titleLabel()->setFont(font ? font : UIFont::systemFontOfSize(kBuyButtonFontSize));
    if (itemDetailModel_->canBuy()) {
        buyButton_->setEnabled(true);
        buyButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        // Each state's background is set only if its image is already cached; otherwise that state
        // keeps its default.
        for (auto [url, state] : {std::pair{kBuyButtonImageURL, UIControlStateNormal},
                                  std::pair{kBuyButtonHighlightedImageURL, UIControlStateHighlighted}})
            if (auto image = URLImageResponse::cachedImageForURL(url))
                buyButton_->setBackgroundImageForState(UIImageResizable::qdResizableImageWithCapInsets(*image, kSummaryBuyButtonCaps),
                                                       state);
    } else {
        // A model that cannot buy gets a disabled button with a flat grey background and a grey
        // title in both the normal and disabled states.
        buyButton_->setEnabled(false);
        buyButton_->setBackgroundColor(QDXStyleSheet::globalColor("gray233Color"));
        auto grey = UIColor::colorWithRedGreenBlueAlpha(kSummaryCellGrey, kSummaryCellGrey, kSummaryCellGrey, 1);
        buyButton_->setTitleColorForState(grey, UIControlStateNormal);
        buyButton_->setTitleColorForState(grey, UIControlStateDisabled);
    }
}

void QDXItemDetailSummaryCell::flatPhotoBrowseViewTouchAtIndex(FlatPhotoBrowseView*, int index) {
    // Without a main view controller, a tap does nothing.
    auto main = QDXVozContainerHelper::mainViewController();
    if (!main) return;
    // The browser takes this cell as its delegate, so its page count and photos come from the
    // strip's photos below.
    auto browser = std::make_shared<PhotoBrowser>(this);
    browser->setInitialPageIndex(index);
    browser->setDisplayActionButton(true);
    auto navigation = std::make_shared<UINavigationController>(browser);
    navigation->setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    navigation->setWantsFullScreenLayout(true);
    main->presentModalViewControllerAnimated(navigation, true);
}

int QDXItemDetailSummaryCell::numberOfPhotosInPhotoBrowser(PhotoBrowser*) {
    return photoBrowseView_ ? int(photoBrowseView_->photos().size()) : 0;
}

std::shared_ptr<Photo> QDXItemDetailSummaryCell::photoBrowserPhotoAtIndex(PhotoBrowser*, int index) {
    // A missing strip or an out-of-range index gives null.
    if (!photoBrowseView_ || index < 0 || size_t(index) >= photoBrowseView_->photos().size()) return nullptr;
    return Photo::photoWithURL(photoBrowseView_->photos()[size_t(index)].stringValue());
}
