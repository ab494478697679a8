// The tablet's page facade, which the screens of every subsystem call. It leaves
// out container screens and screens that track their pages themselves (a page
// whose class is exactly one of pagesNotRecord; subclasses are recorded), and
// pages that report their enter and leave manually (userTrackManually) unless
// they call enterManually / leaveManually.
#pragma once

#include <string>
#include <vector>

#include "QDSPage.h"

class QDXPage : public QDSPage {
public:
    static const std::vector<std::string>& pagesNotRecord();
    // YES when the page answers userTrackManually with YES.
    static bool manuallyCheck(const Value& page);
    // YES when a page is given and its class is not one of pagesNotRecord.
    static bool checkPage(const Value& page);

    static void enter(const Value& page);
    static void leave(const Value& page);
    static void enterManually(const Value& page);
    static void leaveManually(const Value& page);
    static void ctrlClickedOnPage(const std::string& control, const Value& page);
    static void itemSelectedOnPage(const std::string& item, const Value& page);
    static void ctrlLongClickedOnPage(const std::string& control, const Value& page);
    static void controlSlideOnPage(const std::string& control, const Value& page);
    static void ctrlClicked(const std::string& control);
    static void pageContentChangeReason(const Value& page, const std::string& reason);
};
