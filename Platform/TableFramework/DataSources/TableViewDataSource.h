// The base of the framework's data sources: the table's rows are objects (items),
// each shown by a cell of the class tableViewCellClassForObject names, made or
// reused under the class name and given the object with setObject.
//
// A data source holds the model its objects come from (a plain, always loaded
// model unless set); the table screen follows that model. It also answers the
// texts of the screen's loading, empty and error overlays (the installed defaults
// unless a class answers otherwise) and whether there is anything to show.
//
// The default cell classes: more button → TableMoreButtonCell, subtitle item →
// TableSubtitleItemCell, right-caption item → TableRightCaptionItemCell, settings
// item → TableSettingsItemCell, caption item → TableCaptionItemCell, title item →
// TableTitleItemCell, image item → TableImageItemCell, text item →
// TableTextItemCell, control item or a bare view → TableControlCell, anything else
// → TableViewCell. Subclasses of an item class take its cell unless mapped.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/DataSources/TableViewDataSourceDefaults.h"
#include "Platform/UIKit/UITableView.h"

class Model;
class NSError;
class UIImage;

class TableViewDataSource : public NSObject, public UITableViewDataSource {
    QD_CLASS(TableViewDataSource, NSObject)
public:
    TableViewDataSource() = default;

    // ----- model
    virtual std::shared_ptr<Model> model();
    void setModel(std::shared_ptr<Model> model) { model_ = std::move(model); }

    // ----- objects and cells
    virtual std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
        return nullptr;
    }
    virtual Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object);
    virtual std::optional<NSIndexPath> tableViewIndexPathForObject(UITableView* tableView,
                                                                   const std::shared_ptr<NSObject>& object) {
        return std::nullopt;
    }
    // The height of the row of an object: what its cell class answers.
    virtual double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object);
    // A cell is about to be shown for the row (the table delegate calls it).
    virtual void tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                    const NSIndexPath& indexPath) {}
    // The model has loaded; called before the table is reloaded with the new objects.
    virtual void tableViewDidLoadModel(UITableView* tableView) {}
    // There is something to show (at least one row).
    virtual bool canShowModel(UITableView* tableView);
    // A load failed while the rows stay: rows that show a load under way stop showing it.
    // Answers whether any row changed (the table is then reloaded).
    virtual bool tableViewDidFailLoadKeepingRows(UITableView* tableView) { return false; }

    // ----- overlay texts (the installed defaults unless overridden)
    virtual std::string titleForLoading(bool reloading) { return defaults()->titleForLoading(reloading); }
    virtual std::shared_ptr<UIImage> imageForEmpty() { return defaults()->imageForEmpty(); }
    virtual std::string titleForEmpty() { return defaults()->titleForEmpty(); }
    virtual std::string subtitleForEmpty() { return defaults()->subtitleForEmpty(); }
    virtual std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) { return defaults()->imageForError(error); }
    virtual std::string titleForError(const std::shared_ptr<NSError>& error) { return defaults()->titleForError(error); }
    virtual std::string subtitleForError(const std::shared_ptr<NSError>& error) { return defaults()->subtitleForError(error); }

    // The app-wide defaults (the framework's until set; nullptr puts them back).
    static std::shared_ptr<TableViewDataSourceDefaults> defaults();
    static void setDefaults(std::shared_ptr<TableViewDataSourceDefaults> defaults);

    // ----- UITableViewDataSource
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override { return 0; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<Model> model_;
};
