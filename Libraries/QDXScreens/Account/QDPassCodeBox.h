// One digit box of the safety-code screens: an image view of the box picture that holds
// at most one digit and shows only a dot while it does (the digit is never drawn).
//
//   auto box = std::make_shared<QDPassCodeBox>();
//   box->setBackgroundImage(picture);   // sizes the box to the picture
//   box->setPassCode("7");              // the dot appears; hasCode() is YES
//   box->reset();                       // empty again
//
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class QDPassCodeBox : public UIImageView {
    QD_CLASS(QDPassCodeBox, UIImageView)
public:
    static constexpr double kPassCodeBoxSide = 73.0;
    static constexpr const char* kPassCodeDotImageURL = "bundle://code_input.png";

    // 73 x 73 at the origin.
    QDPassCodeBox();

    const std::optional<std::string>& passCode() const { return passCode_; }
    // The same value again changes nothing; a non-empty digit shows the dot, nil or ""
    // takes it away.
    void setPassCode(const std::optional<std::string>& passCode);
    bool hasCode() const { return passCode_ && !passCode_->empty(); }
    // YES adds the dot (made once, centred in the box), NO removes it.
    void setHasCode(bool hasCode);
    void reset() { setPassCode(std::nullopt); }

    // The box picture is the image view's own image; setting it sizes the box to it.
    const std::shared_ptr<UIImage>& backgroundImage() const { return image(); }
    void setBackgroundImage(std::shared_ptr<UIImage> image);

    // Nil until a digit was first held.
    const std::shared_ptr<UIImageView>& dotView() const { return dotView_; }

private:
    std::optional<std::string> passCode_;
    std::shared_ptr<UIImageView> dotView_;
};

// The four boxes of a safety-code screen, left to right, and what both screens do with them.
using QDPassCodeBoxRow = std::array<std::shared_ptr<QDPassCodeBox>, 4>;

namespace QDPassCodeBoxRowSupport {

// Four boxes of the picture in the view: the first at the origin, each next one the step
// further right.
QDPassCodeBoxRow makeRow(UIView& parent, const std::shared_ptr<UIImage>& picture, CGPoint origin, double step);
// Puts the digit into the first empty box, left to right; nothing when all four hold one.
// Answers the four digits joined when this digit went into the last box.
std::optional<std::string> insertDigit(const QDPassCodeBoxRow& row, const std::string& digit);
// Empties the last box that holds a digit; nothing when none does.
void deleteBackward(const QDPassCodeBoxRow& row);
void reset(const QDPassCodeBoxRow& row);

}  // namespace QDPassCodeBoxRowSupport
