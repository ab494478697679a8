// One row of exclusive toggle buttons, one per SKU property value, flowing left to right
// over as many lines as the width needs. A tap selects its button, or clears the row when
// it is the selected one, and sends the value-changed event either way; setting the
// selected index in code sends nothing.
//
//   auto row = QDSkuPropSelectControl::initWithItems({"红色", "蓝色"});
//   row->addTargetActionForControlEvents(owner, "controlValueChanged:", UIControlEventValueChanged);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIGeometry.h"

class UIButton;

class QDSkuPropSelectControl : public UIControl {
    QD_CLASS(QDSkuPropSelectControl, UIControl)
public:
    static constexpr double kButtonPadding = 30;
    static constexpr double kButtonMinWidth = 67;
    static constexpr double kButtonHeight = 37;
    static constexpr double kRowStep = 42;
    static constexpr double kButtonSpacing = 10;
    static constexpr double kTitleFontSize = 14;
    static constexpr double kEnabledAlpha = 1.0;
    static constexpr double kDisabledAlpha = 0.3;
    static constexpr double kSelectedBorderWhite = 60.0 / 255;
    static constexpr double kUnselectedBorderWhite = 162.0 / 255;
    static constexpr UIEdgeInsets kFieldCaps{18, 33, 18, 33};
    static constexpr const char* kFieldImageName = "detail_item_sku_field.png";
    static constexpr const char* kSelectedFieldImageName = "detail_item_sku_field_selected.png";

    QDSkuPropSelectControl() = default;
    // initWithItems: a zero frame, one button per title, nothing selected.
    static std::shared_ptr<QDSkuPropSelectControl> initWithItems(const std::vector<std::string>& items);

    // Replaces every button with one per title and lays them out at once.
    void setItems(const std::vector<std::string>& items);
    std::shared_ptr<UIButton> createButton(const std::string& title);
    void propButtonClicked(const std::shared_ptr<NSObject>& sender);

    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
    int32_t selectedIndex() const { return selectedIndex_; }
    // Marks the button (-1: none); sends no event.
    void setSelectedIndex(int32_t index);
    // The selected button's title; nil when none.
    std::optional<std::string> selectedTitle() const;
    int32_t numberOfSegments() const { return static_cast<int32_t>(buttons_.size()); }
    void setEnabledForIndex(bool enabled, int32_t index);

    void layoutSubviews() override;
    // Keeps the width; the height ends at the last button (zero size without buttons).
    void sizeToFit() override;

private:
    std::vector<std::shared_ptr<UIButton>> buttons_;
    int32_t selectedIndex_ = -1;
    double prevWidth_ = 0;
};
