/*
 * Forwards page and control events to QDUserTrack, reordering the control-first parameters into
 * the tracker's page-first calls.
 */
#include "QDSPage.h"

#include "QDUserTrack.h"

// Enter and leave pass through unchanged; the tracker decides whether a leave is recorded.
void QDSPage::enter(const Value& page) { QDUserTrack::trackPageEnter(page); }
void QDSPage::leave(const Value& page) { QDUserTrack::trackPageLeave(page); }

void QDSPage::ctrlClickedOnPage(const std::string& control, const Value& page) {
    QDUserTrack::trackPageControlClicked(page, control);
}

void QDSPage::itemSelectedOnPage(const std::string& item, const Value& page) { QDUserTrack::trackPageItemSelected(page, item); }

void QDSPage::ctrlLongClickedOnPage(const std::string& control, const Value& page) {
    QDUserTrack::trackPageControlLongClicked(page, control);
}

void QDSPage::controlSlideOnPage(const std::string& control, const Value& page) {
    QDUserTrack::trackPageControlSlide(page, control);
}

// The page comes from QDUserTrack::currentPage at each call, then follows the same path as the
// explicit-page forms.
void QDSPage::ctrlClicked(const std::string& control) { ctrlClickedOnPage(control, QDUserTrack::currentPage()); }
void QDSPage::itemSelected(const std::string& item) { itemSelectedOnPage(item, QDUserTrack::currentPage()); }
void QDSPage::ctrlLongClicked(const std::string& control) { ctrlLongClickedOnPage(control, QDUserTrack::currentPage()); }
void QDSPage::controlSlide(const std::string& control) { controlSlideOnPage(control, QDUserTrack::currentPage()); }
