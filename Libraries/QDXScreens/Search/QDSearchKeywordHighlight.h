// What the rows under the search field share (suggestions, history, hot words): rows
// 30 points high, and while a row is highlighted the keyword highlight picture
// ("bundle://search_keyword_selected_background.png") fills its content view under
// the texts.
#pragma once

#include <memory>

class UIImageView;
class UITableViewCell;

namespace QDSearchKeywordHighlight {

inline constexpr double kSearchListRowHeight = 30;
inline constexpr const char* kHighlightImageURL = "bundle://search_keyword_selected_background.png";

// An image view of the highlight picture (stretched), to keep and show.
std::shared_ptr<UIImageView> makeHighlightView();
// Puts the view under the cell's content, filling its content view, or takes it away.
void showHighlightView(UITableViewCell& cell, const std::shared_ptr<UIImageView>& view, bool shown);

}  // namespace QDSearchKeywordHighlight
