// The rating cell of one bought item: the item block (picture, title, price, SKU) at
// the top left, the item's score in the top right corner, then the extension option
// rows, then the 90-point result band (segments, comment field, anonymous switch), and
// a separator along the bottom. Everything placed from the right edge keeps its
// distance to it when the table widens. It keeps its controls, and with them the
// buyer's input, until it is built for another part; rateResultDictionary reads them
// back as the submitted object.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDXScreens/Account/QDSubOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateCellSupport.h"
#include "Libraries/QDXScreens/Account/QDXRateScoreStarControl.h"
#include "Libraries/QDXScreens/Account/QDXRateSelectSegmentControl.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextField.h"

class QDXSubOrderRateInfoCell : public UITableViewCell, public UITextFieldDelegate {
    QD_CLASS(QDXSubOrderRateInfoCell, UITableViewCell)
public:
    static constexpr double kItemBlockHeight = 82, kResultBandHeight = 90, kExtensionGap = 20;
    static constexpr double kSubMarginLeft = 20, kSubMarginRight = 30;
    static constexpr double kTextWidth = 260;
    static constexpr const char* kPictureSuffix = "_80x80.jpg";
    static constexpr const char* kFeedbackPlaceholder = "亲,来说说买的东东如何～";
    static constexpr const char* kSeparatorImageURL = "bundle://order_rate_cell_separator.png";

    QDXSubOrderRateInfoCell() : QDXSubOrderRateInfoCell(UITableViewCellStyleDefault, "") {}
    QDXSubOrderRateInfoCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {}

    // max(82, title + SKU heights + 32) + (20 + 54 × extension keys, when any) + 90.
    static double cellHeightWithSubOrderRateInfo(const std::shared_ptr<QDSubOrderRateInfo>& info);

    const std::shared_ptr<QDSubOrderRateInfo>& subOrderRateInfo() const { return subOrderRateInfo_; }
    // Builds the cell for the part (nil empties it).
    void setSubOrderRateInfo(std::shared_ptr<QDSubOrderRateInfo> info);

    // Made on first use: the separator along the bottom edge.
    const std::shared_ptr<UIView>& customSeparator();
    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& skuLabel() const { return skuLabel_; }
    const std::shared_ptr<QDXRateScoreStarControl>& scoreStarControl() const { return scoreStarControl_; }
    const std::shared_ptr<QDXRateSelectSegmentControl>& rateResultSegmentControl() const { return segments_; }
    const std::shared_ptr<QDTextField>& feedbackField() const { return feedbackField_; }
    const std::shared_ptr<UISwitch>& rateAnonySwitch() const { return rateAnonySwitch_; }
    const QDXOrderRateCellSupport::ControlMap& extendsRateOptionControlMap() const { return extensionControls_; }

    // {"key", "orderMerchandiseScore", "rateResult", "feedback", "rateAnnoy",
    // "extendsRateOptions"} as far as the part has them; a part without key sends "".
    Value rateResultDictionary() const;

    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

private:
    void cleanupControl();
    double buildItemBlock(UIView& content);
    void buildItemScore(UIView& content);
    void buildResultBand(UIView& content, double y);

    std::shared_ptr<QDSubOrderRateInfo> subOrderRateInfo_;
    std::shared_ptr<UIView> customSeparator_;
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_, skuLabel_;
    std::shared_ptr<QDXRateScoreStarControl> scoreStarControl_;
    std::shared_ptr<QDXRateSelectSegmentControl> segments_;
    std::shared_ptr<QDTextField> feedbackField_;
    std::shared_ptr<UISwitch> rateAnonySwitch_;
    QDXOrderRateCellSupport::ControlMap extensionControls_;
};
