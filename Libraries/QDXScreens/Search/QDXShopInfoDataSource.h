// The rows of the shop information screen over its QDShopInfoModel: the shop card
// (QDShopInfoItem over shopInfo) and the detailed ratings (QDShopDSRItem over its
// shopDSRScore). Error: "加载失败点击刷新" with the refresh pictures.
#pragma once

#include "Platform/TableFramework/DataSources/ListDataSource.h"

class QDXShopInfoDataSource : public ListDataSource {
    QD_CLASS(QDXShopInfoDataSource, ListDataSource)
public:
    static constexpr const char* kErrorTitle = "加载失败点击刷新";
    static constexpr const char* kErrorImageURL = "bundle://load_failed_refresh.png";
    static constexpr const char* kErrorPressedImageURL = "bundle://load_failed_refresh_pressed.png";

    QDXShopInfoDataSource() = default;

    // The refresh picture of the shop screens' error views (pressed or not).
    static std::shared_ptr<UIImage> refreshErrorImage(bool pressed);

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::string titleForError(const std::shared_ptr<NSError>& error) override { return kErrorTitle; }
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>& error);
};
