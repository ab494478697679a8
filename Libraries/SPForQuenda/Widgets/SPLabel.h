// The payment kit's label: a platform label on a clear background with a font
// and colour chosen by a style number (system fonts, colours as 0-255 components):
//
//   0  12 (238, 0, 0)    4  14 grey 102    8  14 (255, 71, 4)    12  20 black
//   1  12 grey 136       5  14 grey 136    9  16 grey 102
//   2  12 grey 102       6  14 white       10  16 black
//   3  12 white          7  14 black       11  18 black
// Any other number keeps the platform's font and colour.
//
// Showing a label fades it in over 0.75 s (on the run loop's clock); hiding it is
// immediate. A label can also be built from a node description (initWithNode).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UILabel.h"

class SPLabel : public UILabel {
    QD_CLASS(SPLabel, UILabel)
public:
    static constexpr double kFadeInDuration = 0.75;
    // Height limit of heightWithConstrainedWidth for labels without a line count.
    static constexpr double kMeasureHeight = 480;
    static constexpr double kNodeFontSize = 16;

    SPLabel() : SPLabel(CGRectZero, -1) {}
    // initWithFrame:andStyle:.
    SPLabel(const CGRect& frame, int style);
    // initWithNode: a zero frame, clear background, tagName from "type" and
    // attributes from "attrb". With attributes: uid from "id", text colour from
    // "fontColor" and background from "bgColor" (hex texts), the system font of 16,
    // alignment from "gravity" ("center" or "center_horizontal", "right", else
    // left), hidden for "visible" "false", and the line count from "lines" (0 reads
    // as 1, absent as -1; -1 or more than one line means no line limit).
    static std::shared_ptr<SPLabel> initWithNode(const Value& node);

    // Alpha 0, the flag, then alpha 1 animated over kFadeInDuration.
    void setHidden(bool hidden) override;

    int fontSize() const { return fontSize_; }
    // Stores the size and sets the system font of that size.
    void setFontSize(int size);
    // -1: no limit.
    int lines() const { return lines_; }
    void setLines(int lines);
    bool isVisible() const { return isVisible_; }
    void setIsVisible(bool visible);

    Value ctrl_value_get() const { return Value(text()); }
    // A text is shown as it is; an array shows each of its texts followed by a line
    // break; anything else is ignored.
    void ctrl_value_set(const Value& value);
    // transferString of a non-empty text; nil otherwise.
    static std::optional<std::string> getValue(const std::optional<std::string>& text);
    // Backslash n becomes a line break and two backslashes one; a backslash followed
    // by anything else is dropped with that character, a trailing one alone.
    static std::string transferString(const std::string& text);
    void refurbish() {}
    void bindData() {}

    // Truncated to an integer: with a line count, the height of "支" in the font times
    // the count; otherwise the text's height within the width and kMeasureHeight (0
    // without text).
    int heightWithConstrainedWidth(int width) const;

    // ---- node fields
    const std::optional<std::string>& tagName() const { return tagName_; }
    void setTagName(std::optional<std::string> name) { tagName_ = std::move(name); }
    const Value& attributes() const { return attributes_; }
    const std::optional<std::string>& uid() const { return uid_; }
    const std::optional<std::string>& textString() const { return textString_; }
    void setTextString(std::optional<std::string> text) { textString_ = std::move(text); }

private:
    void applyStyle(int style);

    std::optional<std::string> tagName_, uid_, textString_;
    Value attributes_;
    bool isVisible_ = false;
    int lines_ = 0;
    int fontSize_ = 0;
};
