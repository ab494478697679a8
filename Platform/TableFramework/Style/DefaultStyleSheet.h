// The framework's default style sheet: the colours and fonts its own views use.
// An application's sheet derives from it and replaces what it defines
// differently; what it does not define comes from here. Each is registered
// under its name, so styled views and page documents can ask for them.
#pragma once

#include "Platform/TableFramework/Style/StyleSheet.h"

class UIColor;
class UIFont;

class DefaultStyleSheet : public StyleSheet {
    QD_CLASS(DefaultStyleSheet, StyleSheet)
public:
    DefaultStyleSheet() = default;

    virtual std::shared_ptr<UIColor> textColor();
    virtual std::shared_ptr<UIColor> highlightedTextColor();
    virtual std::shared_ptr<UIColor> backgroundTextColor();
    virtual std::shared_ptr<UIColor> linkTextColor();
    virtual std::shared_ptr<UIColor> backgroundColor();
    virtual std::shared_ptr<UIColor> tableActivityTextColor();
    virtual std::shared_ptr<UIColor> tableErrorTextColor();
    virtual std::shared_ptr<UIColor> tableSubTextColor();
    virtual std::shared_ptr<UIColor> tablePlainBackgroundColor();

    virtual std::shared_ptr<UIFont> font();
    virtual std::shared_ptr<UIFont> buttonFont();
    virtual std::shared_ptr<UIFont> tableFont();
    virtual std::shared_ptr<UIFont> tableSmallFont();
    virtual std::shared_ptr<UIFont> tableTitleFont();
    virtual std::shared_ptr<UIFont> tableButtonFont();
    virtual std::shared_ptr<UIFont> errorTitleFont();
    virtual std::shared_ptr<UIFont> errorSubtitleFont();
    virtual std::shared_ptr<UIFont> activityLabelFont();

    // The installed sheet when it is a default sheet (or derives from one), else a
    // default sheet of its own: what the framework's views read their look from.
    static std::shared_ptr<DefaultStyleSheet> current();
};
