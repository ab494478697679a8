// One labelled row of the item summary: a title and a text value, or a view of its own
// in place of the value. Fonts default to the style sheet's small font and colours to
// grey 102 when not set.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIColor;
class UIFont;
class UIView;

class QDKapiItemSummaryItem : public NSObject {
    QD_CLASS(QDKapiItemSummaryItem, NSObject)
public:
    QDKapiItemSummaryItem() = default;
    QDKapiItemSummaryItem(std::string title, std::optional<std::string> value)
        : title_(std::move(title)), value_(std::move(value)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::optional<std::string> value) { value_ = std::move(value); }
    std::shared_ptr<UIFont> titleFont() const;
    void setTitleFont(std::shared_ptr<UIFont> font) { titleFont_ = std::move(font); }
    std::shared_ptr<UIFont> valueFont() const;
    void setValueFont(std::shared_ptr<UIFont> font) { valueFont_ = std::move(font); }
    std::shared_ptr<UIColor> titleColor() const;
    void setTitleColor(std::shared_ptr<UIColor> color) { titleColor_ = std::move(color); }
    std::shared_ptr<UIColor> valueColor() const;
    void setValueColor(std::shared_ptr<UIColor> color) { valueColor_ = std::move(color); }
    // When set, it stands in place of the value label.
    const std::shared_ptr<UIView>& customValueView() const { return customValueView_; }
    void setCustomValueView(std::shared_ptr<UIView> view) { customValueView_ = std::move(view); }

private:
    std::string title_;
    std::optional<std::string> value_;
    std::shared_ptr<UIFont> titleFont_, valueFont_;
    std::shared_ptr<UIColor> titleColor_, valueColor_;
    std::shared_ptr<UIView> customValueView_;
};
