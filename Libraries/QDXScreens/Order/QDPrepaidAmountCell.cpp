/*
 * Lays out a prepaid amount item's face values as a grid of buttons, kButtonsPerLine to a line,
 * with one highlighted. setObject rebuilds the buttons from the item. Each button is wired both to
 * the item's selector on its delegate and, on touch-down, to changeImage, which moves the selected
 * background to the touched button. The row height counts lines the same way as the grid. The
 * separator is added once in the constructor and placed near the row's bottom on each layout.
 */
#include "QDPrepaidAmountCell.h"

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "QDPrepaidAmountItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(QDPrepaidAmountCell, b) { b.selector("changeImage:", &QDPrepaidAmountCell::changeImage); }

namespace {

// Nil when no image of that name loads.
std::shared_ptr<UIImage> prepaidAmountFieldImage(const char* name) {
    auto image = UIImage::imageNamed(name);
    return image ? UIImageResizable::stretchImage(*image) : nullptr;
}

}  // namespace

QDPrepaidAmountCell::QDPrepaidAmountCell() { separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this); }

double QDPrepaidAmountCell::rowHeightForFaceValueCount(size_t count) {
    // Ceiling division: with 3 per line, 7 values need 3 lines, and 0 values need none, leaving
    // only kRowPadding.
    const size_t lines = (count + kButtonsPerLine - 1) / kButtonsPerLine;
    return double(lines) * kButtonStepY + kRowPadding;
}

void QDPrepaidAmountCell::setObject(std::shared_ptr<NSObject> object) {
    // The same object again keeps the current buttons and highlight; a new one removes every old
    // button before any new one is built.
    if (object == this->object()) return;
    TableSubtitleItemCell::setObject(object);
    setAccessoryType(UITableViewCellAccessoryNone);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    auto item = std::dynamic_pointer_cast<QDPrepaidAmountItem>(object);
    // An object that is not a prepaid amount item leaves the row with no buttons.
    if (!item) return;

    auto font = QDXStyleSheet::globalFont("normalFont");
    auto colour = QDXStyleSheet::globalColor("light136GrayColor");
    auto delegate = item->delegate();
    const auto& faceValues = item->faceValues();
    for (size_t g = 0; g < faceValues.size(); ++g) {
        const CGRect frame = CGRectMake(double(g % kButtonsPerLine) * kButtonStepX + kButtonsLeft,
                                        double(g / kButtonsPerLine) * kButtonStepY + kButtonsTop, kButtonWidth,
                                        kButtonHeight);
        // A null face value still gets a button, with an empty title, so button positions and tags
        // keep matching the value index.
        const std::string title = faceValues[g] ? QDDataItem::textOrEmpty(faceValues[g]->faceName) : std::string();
        auto button = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
            frame, kFieldImageName, kSelectedFieldImageName, title, font, colour, item->selector(), delegate.get());
        // The tag is the value's index in faceValues.
        button->setTag(int64_t(g));
        button->addTargetActionForControlEvents(this, "changeImage:", UIControlEventTouchDown);
        // The selected index is only compared, so a negative or out-of-range selection highlights
        // no button.
        if (int64_t(g) == item->selectAmoutIndex())
            button->setBackgroundImageForState(prepaidAmountFieldImage(kSelectedFieldImageName), UIControlStateNormal);
        contentView()->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

void QDPrepaidAmountCell::changeImage(const std::shared_ptr<NSObject>& sender) {
    // Only the touched button gets the selected image and every other one the plain image; a
    // sender not among buttons_ makes them all plain.
    auto plain = prepaidAmountFieldImage(kFieldImageName);
    auto chosen = prepaidAmountFieldImage(kSelectedFieldImageName);
    for (const auto& button : buttons_)
        button->setBackgroundImageForState(button == sender ? chosen : plain, UIControlStateNormal);
}

void QDPrepaidAmountCell::layoutSubviews() {
    // The separator sits kSeparatorAboveBottom above the current bottom, so it follows the row's
    // height.
    TableSubtitleItemCell::layoutSubviews();
    separatorLineView_->setFrame(
        QDXStyleSheet::globalSeparatorLineViewFrameWithY(bounds().size.height - kSeparatorAboveBottom));
}

double QDPrepaidAmountCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDPrepaidAmountItem>(object);
    // A missing or foreign object is measured as zero values.
    return rowHeightForFaceValueCount(item ? item->faceValues().size() : 0);
}
