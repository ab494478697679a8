// The buyers' rates panel ("买家评论"), all rates first. Unless the shop is a mall
// shop, the first loaded answer adds a rate-type bar ("全 部", "好 评", "中 评", "差 评")
// hidden behind the title bar: a tap on the title slides it out (the arrow points down)
// and back. Choosing another type shows that type's list at once when it was loaded
// before, else asks for its first page. The server's "没有查询到记录!" sits 40 points lower.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "QDShopRateModel.h"
#include "QDXShopRateDataSource.h"
#include "QDXTitleViewController.h"

class UIButton;
class UIImageView;

class QDXShopRateViewController : public QDXTitleViewController, public SegmentedControlDelegate {
    QD_CLASS(QDXShopRateViewController, QDXTitleViewController)
public:
    static constexpr const char* kPanelTitle = "买家评论";
    static constexpr int kRateTypeCount = 4;
    static constexpr const char* kRateTypeNames[kRateTypeCount] = {"全 部", "好 评", "中 评", "差 评"};
    static constexpr const char* kRateTypes[kRateTypeCount] = {"2", "1", "0", "-1"};
    static constexpr CGSize kRateButtonSize{76, 70};
    static constexpr CGSize kMarkerSize{54, 70};
    static constexpr CGRect kArrowFrame{{125, 0}, {30, 70}};
    static constexpr double kBarHeight = 70;
    static constexpr double kMarkerDuration = 0.3;
    static constexpr int kMarkerFrameCount = 10;
    static constexpr double kGreyTitleWhite = 136.0 / 255;
    static constexpr const char* kArrowUpURL = "bundle://shop_rate_arrow_up.png";
    static constexpr const char* kArrowDownURL = "bundle://shop_rate_arrow_down.png";

    explicit QDXShopRateViewController(std::optional<std::string> sellerId = std::nullopt);
    static std::shared_ptr<QDXShopRateViewController> initWithSellerId(const std::optional<std::string>& sellerId) {
        return std::make_shared<QDXShopRateViewController>(sellerId);
    }

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    const std::shared_ptr<QDShopRateModel>& rateModel();
    const std::shared_ptr<QDXShopRateDataSource>& rateDataSource();
    // Slides the rate-type bar out or back, animated.
    void titleButtonClicked(const std::shared_ptr<NSObject>& sender);

    // The bar and its parts (nil until built; never for a mall shop).
    const std::shared_ptr<UIView>& rateTypeBar() const { return rateTypeBar_; }
    const std::shared_ptr<SegmentedControl>& rateTypeButtons() const { return rateTypeButtons_; }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<UIImageView>& markerView() const { return markerView_; }
    const std::shared_ptr<UIButton>& titleButton() const { return titleButton_; }

    std::string selectorForEmpty() override { return {}; }
    int vozMarginForError(const std::shared_ptr<NSError>& error) override;

    void createModel() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* control, int index) override;
    void touchUpInsideSegmentIndex(int index) override;

private:
    void buildRateTypeBar();

    std::optional<std::string> sellerId_;
    std::shared_ptr<QDShopRateModel> rateModel_;
    std::shared_ptr<QDXShopRateDataSource> rateDataSource_;
    std::shared_ptr<UIView> rateTypeBar_;
    std::shared_ptr<SegmentedControl> rateTypeButtons_;
    std::shared_ptr<UIImageView> arrowView_, markerView_;
    std::shared_ptr<UIButton> titleButton_;
    std::weak_ptr<UIButton> lastChosenButton_;
};
