// The row of an image node: the picture at the node's url, filling and clipped to a
// view at x 20, y 0, as wide as the new cell is high and one point less high, growing
// with the row.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class RemoteImageView;

class QDImageTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDImageTableViewCell, QDXCreateTradeTableViewCell)
public:
    static constexpr double kImageX = 20;

    QDImageTableViewCell();

    // The node's picture (hides the platform cell's own image view, which stays empty).
    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }

    void refreshDisplay() override;

private:
    std::shared_ptr<RemoteImageView> imageView_;
};
