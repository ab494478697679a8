// The list of an order-form choice screen: the caller puts the rows into items(); choice
// rows (QDXCreateOrderSelectItem) are shown by QDXCreateOrderSelectItemCell. A failed
// load (the address list) shows "加载失败点击刷新" beside the refresh picture.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDCreateOrderSelectDataSource : public QDListDataSource {
    QD_CLASS(QDCreateOrderSelectDataSource, QDListDataSource)
public:
    static constexpr const char* kErrorTitle = "加载失败点击刷新";
    static constexpr const char* kErrorImageURL = "bundle://load_failed_refresh.png";
    static constexpr const char* kPressedErrorImageURL = "bundle://load_failed_refresh_pressed.png";

    QDCreateOrderSelectDataSource() = default;

    std::string titleForError(const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) override;
    // Registered as "pressedImageForError:" (the picture of the pressed refresh button).
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>& error);
};
