// A picker: side-by-side wheels (components) of rows, one row of each selected in
// the band across the middle (drawn while showsSelectionIndicator is on). Each wheel is a scroll view of its rows: a drag
// spins it, and when it comes to rest it settles on the nearest row, which becomes
// selected, and the delegate hears didSelectRow. A tap on another row turns the
// wheel to it the same way. Selecting from code moves the wheel without telling the
// delegate. Row views are made for the rows in sight only (titles become labels;
// the delegate's views are handed back for reuse).
//
// Widths: the delegate's, else the width shared equally; row height the delegate's,
// else 44 points.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIPickerView;
class UIPickerComponentView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual int64_t numberOfComponentsInPickerView(UIPickerView* pickerView) = 0;
    virtual int64_t pickerViewNumberOfRowsInComponent(UIPickerView* pickerView, int64_t component) = 0;
};

// Optional messages.
class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual double pickerViewWidthForComponent(UIPickerView* pickerView, int64_t component);
    virtual double pickerViewRowHeightForComponent(UIPickerView* pickerView, int64_t component);
    virtual std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView* pickerView, int64_t row,
                                                                         int64_t component) {
        return std::nullopt;
    }
    // A view for the row instead of a title; `reusing` is a view given before that left sight.
    virtual std::shared_ptr<UIView> pickerViewViewForRowForComponentReusingView(UIPickerView* pickerView, int64_t row,
                                                                               int64_t component,
                                                                               std::shared_ptr<UIView> reusing) {
        return nullptr;
    }
    virtual void pickerViewDidSelectRowInComponent(UIPickerView* pickerView, int64_t row, int64_t component) {}
};

class UIPickerView : public UIView {
    QD_CLASS(UIPickerView, UIView)
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kComponentGap = 4;
    // The selection band's tint and its edge lines.
    static constexpr double kBandRed = 0.55, kBandGreen = 0.65, kBandBlue = 0.85, kBandAlpha = 0.35;
    static constexpr double kBandEdgeRed = 0.45, kBandEdgeGreen = 0.52, kBandEdgeBlue = 0.65;

    UIPickerView();
    explicit UIPickerView(const CGRect& frame);

    UIPickerViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(WeakDelegate<UIPickerViewDataSource> d);
    UIPickerViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIPickerViewDelegate> d);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    // The band across the middle that marks the selected rows.
    void setShowsSelectionIndicator(bool s);
    // The band (hidden while the indicator is not shown).
    std::shared_ptr<UIView> selectionBand() const;

    int64_t numberOfComponents();
    int64_t numberOfRowsInComponent(int64_t component);
    CGSize rowSizeForComponent(int64_t component);
    // -1 for a component without rows.
    int64_t selectedRowInComponent(int64_t component);
    void selectRowInComponentAnimated(int64_t row, int64_t component, bool animated);
    void reloadAllComponents();
    void reloadComponent(int64_t component);
    // The view of a row in sight, else null.
    std::shared_ptr<UIView> viewForRowForComponent(int64_t row, int64_t component);
    // The wheel of a component (a scroll view), for drags.
    std::shared_ptr<UIView> componentView(int64_t component);

    // The width a component gets when the delegate gives none.
    double defaultWidthForComponent(int64_t component);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kDefaultHeight}; }

    // Used by the wheels: a user's move came to rest on a row.
    void wheelDidSettle(int64_t component, int64_t row);

private:
    void ensureLoaded();
    // The wheel of a component (loaded first), else null.
    UIPickerComponentView* wheel(int64_t component);
    void rebuild();
    void placeBand();

    WeakDelegate<UIPickerViewDataSource> dataSource_;
    WeakDelegate<UIPickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    bool loaded_ = false;
    std::vector<std::shared_ptr<UIPickerComponentView>> wheels_;
    std::shared_ptr<UIView> band_;
};
