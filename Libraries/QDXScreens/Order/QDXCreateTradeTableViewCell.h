// The base of the order form's node rows. A row object is a QDXCreateOrderNodeItem (a
// bare node is taken as well, drawing no lines); the cell shows the item's node
// (`type`) through refreshDisplay, which each kind's cell overrides, and draws the
// item's separator lines: 1-point lines of grey 230 across the whole width, at the top
// for style 0, at the bottom for style 1, both for style 2, none otherwise. The text
// label sits at x 20, in the normal font; value-1 cells show their detail in the blue
// text colour. Rows are 60 high for an input node (exact class), 50 for any other.
//
// What the buyer changes in a row goes to the delegate (the confirm-order screen, not
// retained) as one of the selectors below, performed by name with (control, node) and
// only when the delegate's class registers it.
#pragma once

#include <memory>
#include <string_view>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDXCreateTradeTableViewCell : public TableViewCell {
    QD_CLASS(QDXCreateTradeTableViewCell, TableViewCell)
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kInputRowHeight = 60;
    static constexpr double kTextLabelX = 20;
    static constexpr double kSeparatorThickness = 1;

    // The delegate's selectors.
    static constexpr const char* kSwitchButtonClickedSelector = "switchButtonClicked:forObject:";
    static constexpr const char* kTextFieldDidBeginEditingSelector = "textFieldDidBeginEditing:forObject:";
    static constexpr const char* kTextFieldDidEndEditingSelector = "textFieldDidEndEditing:forObject:";
    static constexpr const char* kShowContactPhonePickerSelector = "showContactPhonePickerInTextField:forObject:";

    explicit QDXCreateTradeTableViewCell(UITableViewCellStyle style = UITableViewCellStyleDefault);
    ~QDXCreateTradeTableViewCell() override;

    const QDCreateTradeNodePtr& type() const { return type_; }
    // Shows another node (refreshDisplay); the node already shown changes nothing.
    void setType(QDCreateTradeNodePtr node);
    const std::shared_ptr<QDXCreateOrderNodeItem>& nodeItem() const { return nodeItem_; }
    NSObject* delegate() const { return delegate_.get(); }
    void setDelegate(WeakRef<NSObject> delegate) { delegate_ = std::move(delegate); }

    // Keeps the item and its node, then refreshDisplay and a redraw.
    void setObject(std::shared_ptr<NSObject> object) override;
    // Fills the row's views from `type`; nothing in the base.
    virtual void refreshDisplay() {}

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

    // The node a row object shows: the item's node, or the object itself when it is a node.
    static QDCreateTradeNodePtr nodeOfObject(const std::shared_ptr<NSObject>& object);

protected:
    // Performs the selector on the delegate with the sender and the node, when the
    // delegate registers it.
    void sendToDelegate(std::string_view selector, const std::shared_ptr<NSObject>& sender);
    // A value-1 row: the node's name, the detail at the right and a disclosure indicator
    // when there is something to choose.
    void showChoice(const std::string& detail, bool hasChoices);
    // showChoice for a select or radio node: the chosen cell's name; its cells to choose.
    void showSingleChoice();
    // The node's name, or "".
    std::string nodeName() const;

private:
    QDCreateTradeNodePtr type_;
    std::shared_ptr<QDXCreateOrderNodeItem> nodeItem_;
    WeakRef<NSObject> delegate_;
};
