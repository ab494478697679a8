// The first row of an item's detail table: the photo strip on the left (264 x 264), the
// labelled summary rows on its right (postage, sales, favourites, the seckill or group
// buying countdown, item type, region, services, seller and seller credit) and the buy
// button under them. Setting the model builds everything again and gives the cell its
// height (the table reads it from the frame). A tap on a picture opens the full-screen
// photo browser at that picture, presented by the main screen.
//
//   auto cell = std::make_shared<QDXItemDetailSummaryCell>(UITableViewCellStyleDefault, "summary");
//   cell->setItemDetailModel(model);
//   cell->buyButton()->addTargetActionForControlEvents(screen, "buyAction:", UIControlEventTouchUpInside);
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDXScreens/ItemDetail/FlatPhotoBrowseView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSummaryView.h"
#include "Platform/Packages/PhotoBrowser/PhotoBrowser.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class QDKapiItemDetailModel;
class UIButton;

class QDXItemDetailSummaryCell : public UITableViewCell, public FlatPhotoBrowseViewDelegate, public PhotoBrowserDelegate {
    QD_CLASS(QDXItemDetailSummaryCell, UITableViewCell)
public:
    static constexpr double kPhotoSide = 264;
    static constexpr double kSummaryX = 280;
    static constexpr CGSize kSummarySize{280, 200};
    static constexpr double kBuyButtonMinY = 213;
    static constexpr double kBuyButtonGap = 10;
    static constexpr CGSize kBuyButtonSize{195, 48};
    static constexpr double kBuyButtonFontSize = 18;
    static constexpr double kBottomMargin = 24;
    static constexpr double kSeparatorHeight = 3;
    static constexpr double kCellWidth = 100;
    static constexpr CGRect kServiceIconFrame{{0, 0}, {220, 20}};
    static constexpr const char* kRetinaPhotoSuffix = "_670x670.jpg";
    static constexpr const char* kPhotoSuffix = "_310x310.jpg";
    static constexpr const char* kSeparatorImageURL = "bundle://detail_summary_separator.png";
    static constexpr const char* kBuyButtonImageURL = "bundle://detail_orange_button_bkg.png";
    static constexpr const char* kBuyButtonHighlightedImageURL = "bundle://detail_orange_button_bkg_highlighted.png";

    QDXItemDetailSummaryCell() : QDXItemDetailSummaryCell(UITableViewCellStyleDefault, "") {}
    QDXItemDetailSummaryCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {}

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    // Builds the cell for the item (nothing for the same model).
    void setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model);
    // Shows the summary rows again from the model (after the buyer changed a count).
    void refreshSummary();

    const std::shared_ptr<FlatPhotoBrowseView>& photoBrowseView() const { return photoBrowseView_; }
    const std::shared_ptr<QDKapiItemSummaryView>& summaryView() const { return summaryView_; }
    const std::shared_ptr<UIButton>& buyButton() const { return buyButton_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }
    // The placeholder shown in the strip for an item without pictures (nil otherwise).
    const std::shared_ptr<UIView>& placeholderView() const { return placeholderView_; }

    // The group-buying countdown: "%d小时%d分钟" to the start while it lies ahead, else
    // to the end, from the server time; times are milliseconds since 1970.
    static std::string swarmCountdownText(double nowSeconds, const std::optional<std::string>& startMilliseconds,
                                          const std::optional<std::string>& endMilliseconds);

    // ----- FlatPhotoBrowseViewDelegate
    void flatPhotoBrowseViewTouchAtIndex(FlatPhotoBrowseView* view, int index) override;
    // ----- PhotoBrowserDelegate
    int numberOfPhotosInPhotoBrowser(PhotoBrowser* browser) override;
    std::shared_ptr<Photo> photoBrowserPhotoAtIndex(PhotoBrowser* browser, int index) override;

private:
    std::vector<std::shared_ptr<QDKapiItemSummaryItem>> summaryItems() const;
    // The summary rows beside the photo strip, sized to their rows.
    std::shared_ptr<QDKapiItemSummaryView> makeSummaryView() const;
    void buildBuyButton(double summaryHeight);

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<FlatPhotoBrowseView> photoBrowseView_;
    std::shared_ptr<UIView> placeholderView_;
    std::shared_ptr<QDKapiItemSummaryView> summaryView_;
    std::shared_ptr<UIButton> buyButton_;
    std::shared_ptr<UIView> separator_;
};
