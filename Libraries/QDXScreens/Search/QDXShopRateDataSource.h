// The rows of the shop rating screen over its QDShopRateModel: one QDShopRateTableItem
// per rating of the current rating type (with the model's isMall), then, while the
// type has a next page, the framework's loading row ("正在加载"), which loads the next
// page when it comes into view. Empty: "暂无评论信息". The error "没有查询到记录!" (the
// server's way of saying there are none) shows "暂无评论信息" without a picture; any
// other error "加载失败点击刷新" with the refresh pictures.
#pragma once

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXShopRateDataSource : public QDListDataSource {
    QD_CLASS(QDXShopRateDataSource, QDListDataSource)
public:
    static constexpr const char* kLoadingRowText = "正在加载";
    static constexpr const char* kEmptyTitle = "暂无评论信息";
    static constexpr const char* kNoRecordsMessage = "没有查询到记录!";

    QDXShopRateDataSource() = default;

    void reArrangeData();

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForEmpty() override { return kEmptyTitle; }
    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>& error);
};
