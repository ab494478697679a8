// The detailed seller ratings: "描述相符", "服务态度" and "发货速度" at (20, 20), (20, 50)
// and (20, 80), each followed 10 points to the right by its score and how it compares
// with the trade ("4.8 高于同行1.25%"), or "目前无人打分" while no one has scored. Rows
// are 100 high, without selection highlight.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTableViewCell.h"
#include "QDShopDSRItem.h"

class UILabel;

class QDShopDSRCell : public QDTableViewCell {
    QD_CLASS(QDShopDSRCell, QDTableViewCell)
public:
    static constexpr double kRowHeight = 100;
    static constexpr const char* kNoScoreText = "目前无人打分";
    static constexpr const char* kEvenText = "持平";
    static constexpr const char* kHigherFormat = "高于同行%.2f%%";
    static constexpr const char* kLowerFormat = "低于同行%.2f%%";

    QDShopDSRCell();

    const std::shared_ptr<QDKapiShopDSRScore>& shopDSR() const { return shopDSR_; }
    // Description, service, delivery.
    const std::array<std::shared_ptr<UILabel>, 3>& titleLabels() const { return titleLabels_; }
    const std::array<std::shared_ptr<UILabel>, 3>& scoreLabels() const { return scoreLabels_; }

    // A difference from the trade, in percent: within ±0.5 "持平", else higher or lower
    // by its amount with two decimals.
    std::string descriptionOfDSRScore(const std::string& score) const;
    // The text of one score label.
    std::string scoreText(const QDText& score, const QDText& difference) const;

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<QDKapiShopDSRScore> shopDSR_;
    std::array<std::shared_ptr<UILabel>, 3> titleLabels_, scoreLabels_;
};
