// The SKU chooser of the buy panel and the add-to-cart panel: for every SKU property of
// the item its name and a row of value buttons. The buyer picks one value per property;
// values that no SKU in stock can complete with the other rows' choices are disabled,
// and once every property has a value the SKU of that choice is selectedSku and the
// control sends its value-changed event (also when the choice stops naming a SKU).
//
//   auto sku = QDKapiSkuSelectionControl::initWithFrameItemDetail(CGRectMake(20, 8, 466, 400), model);
//   sku->addTargetActionForControlEvents(panel, "skuChanged:", UIControlEventValueChanged);
//   sku->controlValueChanged(nullptr);   // the first state: preselected single values count
//   sku->sizeToFit();
//
// A choice's key lists one entry per property in the order of the SKU properties:
// "pid:vid" for a chosen value, "" for an unchosen one, joined by ";" ("10:1;;").
// Building narrows every property's values in the shared model to those some SKU in
// stock uses. A SKU whose path lists its pairs in another order than the properties is
// put into the properties' order, so it can be chosen like any other.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UIKit/UIControl.h"

class QDKapiItemDetailModel;
class QDKapiItemSku;
class QDSkuPropSelectControl;
class UILabel;

class QDKapiSkuSelectionControl : public UIControl {
    QD_CLASS(QDKapiSkuSelectionControl, UIControl)
public:
    static constexpr double kLabelHeight = 20;
    static constexpr double kRowOffset = 24;
    static constexpr double kPropertySpacing = 10;
    static constexpr double kInitialRowHeight = 30;
    static constexpr double kMeasureHeight = 10000;

    QDKapiSkuSelectionControl() = default;
    // initWithFrame:itemDetail: reads the SKUs and builds the rows.
    static std::shared_ptr<QDKapiSkuSelectionControl> initWithFrameItemDetail(const CGRect& frame,
                                                                            std::shared_ptr<QDKapiItemDetailModel> model);

    void processSkuData();
    void createSkuPropertyValueControl();
    // The action of every value row (sender: that row, or nil for all rows).
    void controlValueChanged(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    const std::shared_ptr<QDKapiItemSku>& selectedSku() const { return selectedSku_; }
    // The names of the properties without a chosen value, in property order.
    std::vector<std::string> unselectedPropertieNames() const;
    // The prompt that asks for them: "请选择" and the unchosen names ("请选择 颜色,尺码"); no names without a control.
    static std::string choosePrompt(const QDKapiSkuSelectionControl* control);
    // The chosen value titles in property order while a SKU is selected, else empty.
    std::vector<std::string> selectedPropertyValues() const;

    const std::unordered_map<std::string, std::shared_ptr<QDKapiItemSku>>& validSkuMap() const { return validSkuMap_; }
    const std::set<std::string>& validPropertyValueComboMap() const { return validPropertyValueComboMap_; }
    const std::set<std::string>& validSinglePropertyValueMap() const { return validSinglePropertyValueMap_; }
    const std::vector<std::shared_ptr<UILabel>>& propertyLabels() const { return propertyLabels_; }
    const std::vector<std::shared_ptr<QDSkuPropSelectControl>>& propertyValueSegments() const {
        return propertyValueSegments_;
    }

    void layoutSubviews() override;
    // Lays out and ends at the last row's bottom (unchanged without rows).
    void sizeToFit() override;

private:
    // The choice, one entry per property ("pid:vid" or "").
    std::vector<std::string> currentChoice() const;

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<QDKapiItemSku> selectedSku_;
    std::unordered_map<std::string, std::shared_ptr<QDKapiItemSku>> validSkuMap_;
    std::set<std::string> validPropertyValueComboMap_;
    std::set<std::string> validSinglePropertyValueMap_;
    std::vector<std::shared_ptr<UILabel>> propertyLabels_;
    std::vector<std::shared_ptr<QDSkuPropSelectControl>> propertyValueSegments_;
};
