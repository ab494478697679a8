// The large title header (128 points high) at the top of a page table pushed onto a
// navigation stack: the title in system 36 above the subtitle in grey 20 (orientation 1) or
// the two side by side (orientation 0), a grey bottom line, and for material item lists
// three sort segments at the bottom right ("默 认" 1, "价 格" 8 or 7, "销 量" 3).
//
// A touch on a segment asks the page table controller that owns the view for the new sort
// ("价 格" turns 8 into 7 and anything else into 8); the view keeps showing its own sort
// type, the reloaded page makes a new header with the new one.
//
// The back button is made and sends popViewController to the owning controller, but is
// given no frame: the navigation stack's own back button takes the user back.
#pragma once

#include <memory>
#include <string>

#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "Platform/TableFramework/Views/StyledView.h"

class StyledButton;
class TextStyle;
class UILabel;
class UIView;

class QDXPageTitleView : public StyledView, public SegmentedControlDelegate {
    QD_CLASS(QDXPageTitleView, StyledView)
public:
    static constexpr double kTitleMargin = 20;
    static constexpr double kSortSegmentsMargin = 10;

    QDXPageTitleView() : QDXPageTitleView(CGRectZero) {}
    explicit QDXPageTitleView(const CGRect& frame);

    int titleOrientation() const { return titleOrientation_; }
    void setTitleOrientation(int orientation);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle);
    const std::shared_ptr<TextStyle>& titleStyle() const { return titleStyle_; }
    void setTitleStyle(std::shared_ptr<TextStyle> style);
    const std::shared_ptr<TextStyle>& subtitleStyle() const { return subtitleStyle_; }
    void setSubtitleStyle(std::shared_ptr<TextStyle> style);
    bool enableSUCAIItemsSorting() const { return enableSUCAIItemsSorting_; }
    void setEnableSUCAIItemsSorting(bool enable);
    const std::string& currentSUCAIItemsSortType() const { return currentSUCAIItemsSortType_; }
    void setCurrentSUCAIItemsSortType(std::string sortType);

    const std::shared_ptr<StyledButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& subtitleLabel() const { return subtitleLabel_; }
    // The three segment descriptions: "title", "backgroundImage", "selectedBackgroundImage", "buttonImage".
    static const Array& sortButtonsInfo();
    // Made on first use.
    const std::shared_ptr<SegmentedControl>& sortTypeSegmentedControl();
    // The segment of the current sort selected, the price arrow of the current sort.
    void updateSortButtonsStatus();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* segmentedControl, int index) override;
    void touchDownAtSegmentIndex(int index) override;

private:
    std::shared_ptr<UILabel> titleLabel_, subtitleLabel_;
    std::shared_ptr<UIView> bottomLine_;
    std::shared_ptr<StyledButton> backButton_;
    std::shared_ptr<SegmentedControl> sortTypeSegmentedControl_;
    std::shared_ptr<TextStyle> titleStyle_, subtitleStyle_;
    std::string title_, subtitle_, currentSUCAIItemsSortType_;
    int titleOrientation_ = 1;
    bool enableSUCAIItemsSorting_ = false;
};
