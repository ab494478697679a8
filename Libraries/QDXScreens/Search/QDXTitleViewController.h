// A plain table screen under a 70-point title bar on the dark ground (the filter panels
// and the shop information, rate and category screens). Its empty and error views are
// the compact ones with the picture at the left, in small grey text 40 points down;
// their button reloads.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class UILabel;

// The title screens' table delegate: rows as high as their cells answer, and cells
// without a background view of their own shown on the screen's dark ground.
class QDXTitleTableDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXTitleTableDelegate, TableViewVarHeightDelegate)
public:
    QDXTitleTableDelegate() = default;
    explicit QDXTitleTableDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}

    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
};

class QDXTitleViewController : public QDTableViewController {
    QD_CLASS(QDXTitleViewController, QDTableViewController)
public:
    static constexpr double kTitleBarHeight = 70;
    static constexpr double kTitleLabelX = 20;
    static constexpr double kTitleFontSize = 24;
    static constexpr int kOverlayVozMargin = 40;

    explicit QDXTitleViewController(UITableViewStyle style = UITableViewStylePlain) : QDTableViewController(style) {}

    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    void setTitle(const std::string& title) override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    // Registered as "refreshButtonClicked:": reload.
    virtual void refreshButtonClicked(const std::shared_ptr<NSObject>& sender);

    std::shared_ptr<UIColor> titleColorForEmpty() override;
    std::shared_ptr<UIColor> titleColorForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIFont> titleFontForEmpty() override;
    std::shared_ptr<UIFont> titleFontForError(const std::shared_ptr<NSError>& error) override;
    int styleForEmpty() override { return kLeftImageViewStyle; }
    int styleForError(const std::shared_ptr<NSError>& error) override { return kLeftImageViewStyle; }
    int vozMarginForEmpty() override { return kOverlayVozMargin; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;

private:
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UILabel> titleLabel_;
};
