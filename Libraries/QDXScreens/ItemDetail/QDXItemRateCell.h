// One rate of the rates tab. Left: the buyer's nick (at (0, 18), 100 × 16) over the
// buyer's credit icons (at (0, 36)). From x 126, each measured within (W − 126) × 999
// with W the table's width: the rate text, 6 below it the date and bought SKU
// ("[date] name:value "), and 10 below that the seller's answer ("[掌柜解释]…") when
// there is one. A row is at least 60 high.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDKapiItemRate;
class QDUserCreditView;
class UILabel;

class QDXItemRateCell : public TableViewCell {
    QD_CLASS(QDXItemRateCell, TableViewCell)
public:
    static constexpr double kTextLeft = 126;
    static constexpr double kTopMargin = 18;
    static constexpr double kNameWidth = 100, kNameHeight = 16;
    static constexpr double kCreditTop = 36;
    static constexpr double kDateGap = 6;
    static constexpr double kReplyGap = 10;
    static constexpr double kMeasureHeight = 999;
    static constexpr double kMinimumRowHeight = 60;
    static constexpr double kReplyRed = 202.0 / 255, kReplyGreen = 117.0 / 255, kReplyBlue = 6.0 / 255;
    static constexpr double kFeedbackWhite = 0.4;
    static constexpr double kDateWhite = 136.0 / 255;
    static constexpr const char* kReplyFormat = "[掌柜解释]%@";

    QDXItemRateCell();

    // The row for the rate within a box of (size.width − 126) × size.height: the text
    // (or 42 without one), the date and SKU, the answer, at least 60.
    static CGSize sizeWithItemRateConstrainedToSize(const std::shared_ptr<QDKapiItemRate>& rate, CGSize size);
    // The shown texts of a rate.
    static std::string dateAndSkuText(const QDKapiItemRate& rate);
    static std::string replyText(const QDKapiItemRate& rate);

    const std::shared_ptr<QDKapiItemRate>& itemRate() const { return itemRate_; }
    const std::shared_ptr<UILabel>& buyerNameLabel() const { return buyerNameLabel_; }
    const std::shared_ptr<QDUserCreditView>& buyerCreditView() const { return buyerCreditView_; }
    const std::shared_ptr<UILabel>& feedbackLabel() const { return feedbackLabel_; }
    const std::shared_ptr<UILabel>& feedbackDateAndSkuLabel() const { return feedbackDateAndSkuLabel_; }
    const std::shared_ptr<UILabel>& replyLabel() const { return replyLabel_; }

    // A different rate is kept and shown; the same one changes nothing.
    void setObject(std::shared_ptr<NSObject> object) override;
    void refreshDisplay();
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDKapiItemRate> itemRate_;
    std::shared_ptr<UILabel> buyerNameLabel_;
    std::shared_ptr<QDUserCreditView> buyerCreditView_;
    std::shared_ptr<UILabel> feedbackLabel_;
    std::shared_ptr<UILabel> feedbackDateAndSkuLabel_;
    std::shared_ptr<UILabel> replyLabel_;
};
