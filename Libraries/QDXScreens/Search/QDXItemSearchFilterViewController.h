// The item search's switches and price panel ("筛 选"): the rows of
// QDXItemSearchFilterDataSource over the search request, read afresh each time the
// panel appears, and a "完成" button in the title bar that reports the six values as
// they stand: "isMall", "isFreeShipping", "isPrepay", "isGlobal" (booleans) and
// "startPrice", "endPrice" (the fields' texts).
#pragma once

#include <memory>

#include "QDXFilterViewController.h"
#include "QDXItemSearchFilterDataSource.h"

class UIButton;

class QDXItemSearchFilterViewController : public QDXFilterViewController {
    QD_CLASS(QDXItemSearchFilterViewController, QDXFilterViewController)
public:
    static constexpr const char* kPanelTitle = "筛 选";
    static constexpr const char* kFinishTitle = "完成";
    static constexpr const char* kFinishImageURL = "bundle://item_search_filter_finish_button.png";
    static constexpr double kFinishRightOffset = 90;
    static constexpr double kFinishY = 20;
    static constexpr CGSize kFinishSize{70, 33};

    QDXItemSearchFilterViewController() = default;
    static std::shared_ptr<QDXItemSearchFilterViewController> initWithSearchRequest(
        const std::shared_ptr<KAPISearchRequest>& request);

    const std::shared_ptr<QDXItemSearchFilterDataSource>& filterDataSource() const { return filterDataSource_; }
    const std::shared_ptr<UIButton>& finishButton() const { return finishButton_; }
    // Registered as "finishButtonClicked:".
    void finishButtonClicked(const std::shared_ptr<NSObject>& sender);

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<QDXItemSearchFilterDataSource> filterDataSource_;
    std::shared_ptr<UIButton> finishButton_;
};
