// The base of the framework's cells: a table cell that shows one object (an item)
// given with setObject, and answers the row height for an object.
//
// Data sources make cells by class (the class tableViewCellClassForObject names),
// with the class name as reuse identifier: cellOfClass sets the identifier (and the
// cell style a subclass does not choose itself) for the cell being made, so every
// cell class only needs a constructor without arguments. Row heights are asked of
// one prototype cell per class (rowHeightForObjectOfCellClass).
#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class TableViewCell : public UITableViewCell {
    QD_CLASS(TableViewCell, UITableViewCell)
public:
    static constexpr double kMargin = 10;
    static constexpr double kDefaultRowHeight = 44;

    // The style and reuse identifier given by cellOfClass (default style otherwise).
    TableViewCell();
    // The given style; the reuse identifier given by cellOfClass.
    explicit TableViewCell(UITableViewCellStyle style);
    TableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<NSObject>& object() const { return object_; }
    virtual void setObject(std::shared_ptr<NSObject> object);
    // Forgets the object, so that the next setObject shows it as it is now.
    void prepareForReuse() override;

    // The height of a row showing the object in the table; the table's row height
    // unless a cell class answers otherwise.
    virtual double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const;

    // A new cell of a registered cell class (a UITableViewCell or subclass), or null.
    static std::shared_ptr<UITableViewCell> cellOfClass(Class cellClass, const std::string& reuseIdentifier,
                                                        UITableViewCellStyle style = UITableViewCellStyleDefault);
    // The row height the class answers for the object (44 for classes that are not
    // table framework cells).
    static double rowHeightForObjectOfCellClass(Class cellClass, UITableView* tableView, const std::shared_ptr<NSObject>& object);

protected:
    // The width the content of a row has in the table (the table's width less the
    // margins, at least the margins' worth).
    static double contentWidthForTableView(UITableView* tableView);

private:
    std::shared_ptr<NSObject> object_;
};
