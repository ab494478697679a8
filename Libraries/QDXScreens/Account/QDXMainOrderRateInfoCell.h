// The rating cell of the order as a whole: a row per score the part has (merchandise,
// service quality, consignment, logistics, in this order) from y 10, 54 points each,
// then a row per extension option; label 28 points from the left, stars 28 points from
// the right. It keeps its controls, and with them the buyer's input, until it is built
// again; rateResultDictionary reads them back as the submitted object.
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Account/QDMainOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateCellSupport.h"
#include "Libraries/QDXScreens/Account/QDXRateScoreStarControl.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextField.h"

class QDXMainOrderRateInfoCell : public UITableViewCell, public UITextFieldDelegate {
    QD_CLASS(QDXMainOrderRateInfoCell, UITableViewCell)
public:
    static constexpr double kMainFirstRowY = 10, kMainMarginLeft = 28, kMainMarginRight = 28;

    QDXMainOrderRateInfoCell() : QDXMainOrderRateInfoCell(UITableViewCellStyleDefault, "") {}
    QDXMainOrderRateInfoCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {}

    // 20 + 54 × (scores present + extension keys).
    static double cellHeightWithMainOrderRateInfo(const std::shared_ptr<QDMainOrderRateInfo>& info);

    const std::shared_ptr<QDMainOrderRateInfo>& mainOrderRateInfo() const { return mainOrderRateInfo_; }
    // Builds the cell for the part (nil empties it).
    void setMainOrderRateInfo(std::shared_ptr<QDMainOrderRateInfo> info);

    const std::shared_ptr<QDXRateScoreStarControl>& orderMerchandiseScoreStarControl() const { return merchandise_; }
    const std::shared_ptr<QDXRateScoreStarControl>& serviceQualityScoreStarControl() const { return serviceQuality_; }
    const std::shared_ptr<QDXRateScoreStarControl>& saleConsignmentScoreStarControl() const { return consignment_; }
    const std::shared_ptr<QDXRateScoreStarControl>& logisticsServiceScoreStarControl() const { return logistics_; }
    const QDXOrderRateCellSupport::ControlMap& extendsRateOptionControlMap() const { return extensionControls_; }

    // The chosen values: each score with a lit star, and "extendsRateOptions".
    Value rateResultDictionary() const;

    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange range,
                                                                const std::string& replacement) override;

private:
    void cleanupControl();

    std::shared_ptr<QDMainOrderRateInfo> mainOrderRateInfo_;
    std::shared_ptr<QDXRateScoreStarControl> merchandise_, serviceQuality_, consignment_, logistics_;
    QDXOrderRateCellSupport::ControlMap extensionControls_;
};
