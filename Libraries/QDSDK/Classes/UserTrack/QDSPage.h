// The facade through which screens report page enters, leaves and control events
// to the usage tracker (class methods only). A page is a screen object or a page
// name; the control comes first and the page second.
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

class QDSPage {
public:
    QDSPage() = delete;

    static void enter(const Value& page);
    static void leave(const Value& page);
    static void ctrlClickedOnPage(const std::string& control, const Value& page);
    static void itemSelectedOnPage(const std::string& item, const Value& page);
    static void ctrlLongClickedOnPage(const std::string& control, const Value& page);
    static void controlSlideOnPage(const std::string& control, const Value& page);
    // The same on the tracker's current page.
    static void ctrlClicked(const std::string& control);
    static void itemSelected(const std::string& item);
    static void ctrlLongClicked(const std::string& control);
    static void controlSlide(const std::string& control);
};
