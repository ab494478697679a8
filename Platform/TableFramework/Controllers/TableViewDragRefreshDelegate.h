// A table screen's delegate with pull-to-refresh: a DragRefreshHeaderView stands
// above the table's content. While the user drags and the model is not loading, an
// offset between -65 and 0 (both excluded) shows "pull", one below -65 "release";
// a drag that ends at -65 or less reloads the screen. While the model loads the
// header shows "loading" and the table keeps 60 points of it in sight; when the
// load ends the header shows "pull" and the model's load time.
//
//   std::shared_ptr<UITableViewDelegate> MyScreen::createDelegate() {
//       return TableViewDragRefreshDelegate::delegateWithController(this);
//   }
#pragma once

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"

class DragRefreshHeaderView;

class TableViewDragRefreshDelegate : public TableViewVarHeightDelegate, public ModelDelegate {
    QD_CLASS(TableViewDragRefreshDelegate, TableViewVarHeightDelegate)
public:
    static constexpr double kRefreshDeltaY = -65;
    static constexpr double kHeaderVisibleHeight = 60;

    explicit TableViewDragRefreshDelegate(TableViewController* controller);
    ~TableViewDragRefreshDelegate() override;
    // Made this way so that it follows the screen's model.
    static std::shared_ptr<TableViewDragRefreshDelegate> delegateWithController(TableViewController* controller);

    const std::shared_ptr<DragRefreshHeaderView>& headerView() const { return header_; }

    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) override;

    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

private:
    void attachHeader(UITableView* table);
    void endLoading();
    bool modelIsLoading() const;

    std::shared_ptr<DragRefreshHeaderView> header_;
    std::weak_ptr<Model> model_;
};
