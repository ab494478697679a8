/*
 * Holds an optional digit per box and shows a dot view, made on first use, while that digit is
 * non-empty. Rows of four boxes take digits left to right through insertDigit and lose them right
 * to left through deleteBackward; both go through setPassCode, which drives setHasCode.
 */
#include "Libraries/QDXScreens/Account/QDPassCodeBox.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDPassCodeBox)

QDPassCodeBox::QDPassCodeBox() : UIImageView(CGRectMake(0, 0, kPassCodeBoxSide, kPassCodeBoxSide)) {}

void QDPassCodeBox::setPassCode(const std::optional<std::string>& passCode) {
    // Equal values, two nils included, return here, so the dot is neither re-added nor re-centred.
    if (passCode == passCode_) return;
    setHasCode(passCode && !passCode->empty());
    passCode_ = passCode;
}

void QDPassCodeBox::setHasCode(bool hasCode) {
    if (!hasCode) {
        if (dotView_) dotView_->removeFromSuperview();
        return;
    }
    if (!dotView_) {
        dotView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kPassCodeDotImageURL));
        dotView_->setBackgroundColor(UIColor::clearColor());
    }
    // The dot is centred on the current bounds each time, so a box resized by setBackgroundImage
    // gets its dot centred on the next digit; at 73 x 73 the centre is (36.5, 36.5).
    const CGRect box = bounds();
    dotView_->setCenter(CGPointMake(CGRectGetMidX(box), CGRectGetMidY(box)));
    addSubview(dotView_);
}

void QDPassCodeBox::setBackgroundImage(std::shared_ptr<UIImage> image) {
    setImage(std::move(image));
    sizeToFit();
}

namespace QDPassCodeBoxRowSupport {

QDPassCodeBoxRow makeRow(UIView& parent, const std::shared_ptr<UIImage>& picture, CGPoint origin, double step) {
    QDPassCodeBoxRow row;
    for (size_t i = 0; i < row.size(); ++i) {
        auto box = std::make_shared<QDPassCodeBox>();
        box->setBackgroundImage(picture);
        CGRect frame = box->frame();
        // Boxes sit step apart on one line: origin x 10 with step 80 gives x 10, 90, 170 and 250.
        frame.origin = CGPointMake(origin.x + double(i) * step, origin.y);
        box->setFrame(frame);
        parent.addSubview(box);
        row[i] = std::move(box);
    }
    return row;
}

std::optional<std::string> insertDigit(const QDPassCodeBoxRow& row, const std::string& digit) {
    for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i] || row[i]->hasCode()) continue;
        row[i]->setPassCode(digit);
        // Only filling the last box completes the code; a digit put into any earlier box answers
        // nil.
        if (i + 1 < row.size()) return std::nullopt;
        std::string code;
        for (const auto& box : row) code += box->passCode().value_or("");
        return code;
    }
    return std::nullopt;
}

void deleteBackward(const QDPassCodeBoxRow& row) {
    // Going right to left empties the most recently filled box first.
    for (auto box = row.rbegin(); box != row.rend(); ++box) {
        if (*box && (*box)->hasCode()) {
            (*box)->setPassCode(std::nullopt);
            return;
        }
    }
}

void reset(const QDPassCodeBoxRow& row) {
    for (const auto& box : row)
        if (box) box->reset();
}

}  // namespace QDPassCodeBoxRowSupport
