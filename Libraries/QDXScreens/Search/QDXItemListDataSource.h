// The rows of an item result list: in list mode (numberOfItemsPerLine 1) one
// QDItemTableViewItem per item, shown by QDItemListTableViewCell; in grid mode one
// QDItemListTableItem per numberOfItemsPerLine items (the last row may be shorter but
// keeps the full row's numberOfItems), shown by QDXMultiItemViewCell. While the model
// has a next page, a loading row ("正在加载", the framework's more-button item shown by
// LoadingPromptTableViewCell) ends the list; when it comes into view the model loads
// the next page.
//
// The rows are rebuilt after every load of the model and whenever
// numberOfItemsPerLine changes (5 after init, at least 1). Subclasses answer the items
// to arrange in itemList (none here).
//
// Overlays: error "加载失败" / "请检查您的网络是否连接"; empty "bundle://image_smile.png",
// "没有找到符合条件的宝贝" / "先看看热门搜索吧", without a reload button.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXItemListDataSource : public QDListDataSource {
    QD_CLASS(QDXItemListDataSource, QDListDataSource)
public:
    using ItemList = std::vector<std::shared_ptr<QDWapItem>>;
    static constexpr uint32_t kDefaultItemsPerLine = 5;
    static constexpr const char* kLoadingRowText = "正在加载";
    static constexpr const char* kErrorTitle = "加载失败";
    static constexpr const char* kErrorSubtitle = "请检查您的网络是否连接";
    static constexpr const char* kEmptyImageURL = "bundle://image_smile.png";
    static constexpr const char* kEmptyTitle = "没有找到符合条件的宝贝";
    static constexpr const char* kEmptySubtitle = "先看看热门搜索吧";

    QDXItemListDataSource() = default;

    uint32_t numberOfItemsPerLine() const { return numberOfItemsPerLine_; }
    // A changed number (0 counts as 1) rearranges the rows at once; the same does nothing.
    void setNumberOfItemsPerLine(uint32_t number);

    // The items to arrange: none here; subclasses answer their model's.
    virtual ItemList itemList() { return {}; }
    // Builds the rows from itemList (see above).
    virtual void reArrangeData();
    // The empty view has no reload button.
    bool reloadButtonForEmpty() const { return false; }

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

    std::string titleForError(const std::shared_ptr<NSError>& error) override { return kErrorTitle; }
    std::string subtitleForError(const std::shared_ptr<NSError>& error) override { return kErrorSubtitle; }
    std::shared_ptr<UIImage> imageForEmpty() override;
    std::string titleForEmpty() override { return kEmptyTitle; }
    std::string subtitleForEmpty() override { return kEmptySubtitle; }

private:
    // The model has a next page (models that do not tell have none).
    bool modelHasNextPage();

    uint32_t numberOfItemsPerLine_ = kDefaultItemsPerLine;
};
