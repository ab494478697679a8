// The strip's column for items not loaded yet: a white square with a grey spinner that
// turns from the start. The strip reuses it under the identifier "LoadingCell".
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIActivityIndicatorView;

class QDXMoreItemListLoadingCell : public UITableViewCell {
    QD_CLASS(QDXMoreItemListLoadingCell, UITableViewCell)
public:
    // initWithStyle:reuseIdentifier:
    QDXMoreItemListLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier);
    QDXMoreItemListLoadingCell() : QDXMoreItemListLoadingCell(UITableViewCellStyleDefault, std::string()) {}

    const std::shared_ptr<UIView>& bacgroundView() const { return bacgroundView_; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingIndicatorView() const { return loadingIndicatorView_; }

private:
    std::shared_ptr<UIView> bacgroundView_;
    std::shared_ptr<UIActivityIndicatorView> loadingIndicatorView_;
};
