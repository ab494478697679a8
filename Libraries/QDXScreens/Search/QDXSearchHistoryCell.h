// A search history entry under the search field (a QDXSearchHistoryItem): the entry in
// the small font, grey 136; white on the highlight picture while highlighted. Rows
// are 30 points high.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"

class UIImageView;

class QDXSearchHistoryCell : public QDTitleTableViewCell {
    QD_CLASS(QDXSearchHistoryCell, QDTitleTableViewCell)
public:
    QDXSearchHistoryCell();

    // The highlight picture over the content's bounds (also the selected background).
    const std::shared_ptr<UIImageView>& highlightView() const { return highlightView_; }

    void setHighlightedAnimated(bool highlighted, bool animated) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIImageView> highlightView_;
};
