// The search bar of the contact lists: the module's own bar and field backgrounds,
// the field a little inside the bar and without its border.
#pragma once

#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"

class QDXChirpySearchBar : public UISearchBar {
    QD_CLASS(QDXChirpySearchBar, UISearchBar)
public:
    QDXChirpySearchBar();
    explicit QDXChirpySearchBar(const CGRect& frame);

    void layoutSubviews() override;
};
