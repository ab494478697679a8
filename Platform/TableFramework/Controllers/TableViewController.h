// A model screen whose content is a table: the data source gives the rows (its
// model is the screen's model), a table delegate made by createDelegate handles
// taps and heights, and overlay slots lay a loading, error or empty view over the
// table.
//
// - setDataSource binds the data source's model as the screen's model.
// - showModel(YES) attaches the data source to the table and reloads it;
//   showError(YES) / showEmpty(YES) detach it and lay the framework's ErrorView
//   with the data source's texts over the table (no view when it has no text and
//   no image); showLoading(YES) lays an activity label with titleForLoading over
//   the table unless it already shows content.
// - A failed load of a model that has content to show keeps the content; rows that
//   showed the load under way (a loading "more" row) end it (endLoadingRows).
// - variableHeightRows chooses the delegate that asks each row's cell class for
//   its height (TableViewVarHeightDelegate) instead of the table's row height.
// - With autoresizesForKeyboard the keyboard hooks are called while the screen is
//   on screen; by default the table gives up the keyboard's height when it has
//   appeared and takes it back when it goes.
#pragma once

#include <memory>
#include <optional>

#include "Platform/TableFramework/Controllers/ModelViewController.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "Platform/UIKit/UITableView.h"

class TableViewController : public ModelViewController {
    QD_CLASS(TableViewController, ModelViewController)
public:
    explicit TableViewController(UITableViewStyle style = UITableViewStylePlain);
    ~TableViewController() override;

    // Loads the view when needed.
    std::shared_ptr<UITableView> tableView();
    UITableViewStyle tableViewStyle() const { return style_; }

    const std::shared_ptr<TableViewDataSource>& dataSource() const { return dataSource_; }
    virtual void setDataSource(std::shared_ptr<TableViewDataSource> dataSource);
    bool variableHeightRows() const { return variableHeightRows_; }
    void setVariableHeightRows(bool variable);

    // The table's delegate; the default is a TableViewDelegate, or a
    // TableViewVarHeightDelegate with variable-height rows.
    virtual std::shared_ptr<UITableViewDelegate> createDelegate();
    const std::shared_ptr<UITableViewDelegate>& tableDelegate() const { return tableDelegate_; }
    // A row's object was tapped (after linked items were handed on).
    virtual void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) {}

    // ----- overlays: each lies over the table (rectForOverlayView) until replaced or cleared
    const std::shared_ptr<UIView>& loadingView() const { return loadingView_; }
    void setLoadingView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& errorView() const { return errorView_; }
    void setErrorView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& emptyView() const { return emptyView_; }
    void setEmptyView(std::shared_ptr<UIView> view);
    // The table's frame in the screen's view.
    virtual CGRect rectForOverlayView();

    // ----- keyboard
    bool autoresizesForKeyboard() const { return autoresizesForKeyboard_; }
    void setAutoresizesForKeyboard(bool autoresizes);
    virtual void keyboardWillAppearWithBounds(bool animated, const CGRect& bounds) {}
    virtual void keyboardDidAppearWithBounds(bool animated, const CGRect& bounds);
    virtual void keyboardWillDisappearWithBounds(bool animated, const CGRect& bounds);
    virtual void keyboardDidDisappearWithBounds(bool animated, const CGRect& bounds) {}

    // ----- model screen
    void createModel() override;
    bool canShowModel() override;
    void showLoading(bool show) override;
    void showModel(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void didLoadModel(bool firstTime) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // Gives the table the data source (or none) and reloads it.
    void attachDataSource(bool attach);
    // Scrolls the table so that the key window's first responder, when it lies in the
    // table, is in sight.
    void scrollFirstResponderIntoView(bool animated);
    // After a failed load that keeps the rows: the data source's loading rows end.
    void endLoadingRows();

private:
    void placeOverlay(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view);
    void observeKeyboard(bool observe);
    void keyboardEvent(const std::string& name, const Value& userInfo);

    UITableViewStyle style_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<TableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
    bool variableHeightRows_ = false;
    std::shared_ptr<UIView> loadingView_, errorView_, emptyView_;
    bool autoresizesForKeyboard_ = false;
    std::vector<std::shared_ptr<NSObject>> keyboardObservers_;
    double keyboardShrink_ = 0;  // what the table gave up for the keyboard
};
