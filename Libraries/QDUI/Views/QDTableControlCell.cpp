/*
 * Lays out control rows. Each object change resets the caption font. Each layout insets the
 * caption, moves or narrows the framework's control, and places the separator at y 51.
 */
#include "Libraries/QDUI/Views/QDTableControlCell.h"

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTableControlCell)

QDTableControlCell::QDTableControlCell() { separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this); }

void QDTableControlCell::setObject(std::shared_ptr<NSObject> object) {
    // Same object: the font is not set again.
    if (object == this->object()) return;
    TableControlCell::setObject(object);
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
}

void QDTableControlCell::layoutSubviews() {
    TableControlCell::layoutSubviews();
    textLabel()->setFrame(QDTableCellParts::insetTextLabelFrame(*this));
    if (const auto& control = this->control()) {
        CGRect f = control->frame();
        // Example: a control 280 wide becomes 250 wide at x 110; a control 200 wide at x 100 keeps
        // its width and moves to x 90.
        if (f.size.width >= kWideControlWidth) {
            f.origin.x = kWideControlX;
            f.size.width = kWideControlWidth;
        } else {
            f.origin.x -= kNarrowControlShift;
        }
        control->setFrame(f);
    }
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(QDTableCellParts::kSeparatorRowHeight));
}

double QDTableControlCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
