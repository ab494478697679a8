// What the two lists under the search field (suggestions, hot words and history) share:
// their view (the panel picture behind a table inset by 2 points, clear, without
// separators, keeping its distance to the right edge) and their height changes (30
// points a row, capped at 305 in landscape and 430 in portrait, animated over 0.3 s and
// followed by a scroll to the voz).
#pragma once

class TableViewController;

namespace QDSearchListSupport {

inline constexpr double kListRowHeight = 30;
inline constexpr double kListInset = 2;
inline constexpr double kLandscapeMaximumHeight = 305;
inline constexpr double kPortraitMaximumHeight = 430;
inline constexpr double kHeightAnimationDuration = 0.3;
inline constexpr const char* kListBackgroundImageURL = "bundle://search_suggest_background.png";

// The list's view as both lists build it (after the base's viewDidLoad).
void buildListView(TableViewController& screen);
// The cap of the root orientation: 305 in landscape, else 430.
double maximumListHeight();
// The view's frame changes to the height (same origin and width) over 0.3 s; then the
// table scrolls to its voz, animated.
void animateListHeight(TableViewController& screen, double height);

}  // namespace QDSearchListSupport
