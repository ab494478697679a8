/*
 * Builds the chat header's avatar, nick label, signature label and two separator lines once, in
 * the constructor, and places them on every layout pass from the view's current width. The setters
 * only change content and ask for layout. layoutSubviews derives every frame. Whether a signature
 * is present decides if the nick sits at the avatar's top or is centred beside it.
 */
#include "Libraries/QDHollo/Chat/QDXChirpyChatHeaderView.h"

#include <cmath>

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXChirpyChatHeaderView)

namespace {

constexpr double kChatHeaderNickFontSize = 14;
constexpr double kChatHeaderSignatureFontSize = 12;
// The same level on each channel gives a grey, passed as the white level of colorWithWhiteAlpha.
constexpr double kChatHeaderSignatureGrey = 136.0 / 255;
// Twice kAvatarLeft. The separators start at x 20 and are width minus 40 wide, so they end 20
// points before the right edge.
constexpr double kChatHeaderSideMargins = 40;

// Takes channel values on a 0 to 255 scale and divides them down to the 0 to 1 range the colour
// factory takes, fully opaque.
std::shared_ptr<UIColor> chatHeaderRGB(double r, double g, double b) {
    return UIColor::colorWithRedGreenBlueAlpha(r / 255, g / 255, b / 255, 1);
}

}  // namespace

QDXChirpyChatHeaderView::QDXChirpyChatHeaderView(const CGRect& frame) : UIView(frame) {
    avatarImageView_ = std::make_shared<RemoteImageView>();
    avatarImageView_->setDefaultImage(holloImage(kDefaultAvatar));
    addSubview(avatarImageView_);
    nickNameLabel_ = std::make_shared<UILabel>();
    nickNameLabel_->setFont(UIFont::boldSystemFontOfSize(kChatHeaderNickFontSize));
    nickNameLabel_->setTextColor(UIColor::whiteColor());
    nickNameLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(nickNameLabel_);
    signatureLabel_ = std::make_shared<UILabel>();
    signatureLabel_->setFont(UIFont::boldSystemFontOfSize(kChatHeaderSignatureFontSize));
    signatureLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kChatHeaderSignatureGrey, 1));
    signatureLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(signatureLabel_);
    seperatorLine1_ = std::make_shared<UIView>();
    seperatorLine1_->setBackgroundColor(chatHeaderRGB(57, 59, 60));
    addSubview(seperatorLine1_);
    seperatorLine2_ = std::make_shared<UIView>();
    seperatorLine2_->setBackgroundColor(chatHeaderRGB(72, 75, 76));
    addSubview(seperatorLine2_);
    // No frames are set above; they all come from layoutSubviews, so the first pass is requested
    // here.
    setNeedsLayout();
}

void QDXChirpyChatHeaderView::setAvatarImageURL(const std::optional<std::string>& url) {
    // A missing address is passed on as an empty path, and for a missing or empty one the default
    // image is also set directly.
    avatarImageView_->setUrlPath(url.value_or(""));
    if (!url || url->empty()) avatarImageView_->setImage(holloImage(kDefaultAvatar));
}

void QDXChirpyChatHeaderView::setNickName(const std::optional<std::string>& nick) {
    nickNameLabel_->setText(nick.value_or(""));
    setNeedsLayout();
}

void QDXChirpyChatHeaderView::setSignature(const std::optional<std::string>& signature) {
    signatureLabel_->setText(signature.value_or(""));
    setNeedsLayout();
}

void QDXChirpyChatHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    const CGRect avatar = CGRectMake(kAvatarLeft, kAvatarTop, kAvatarSide, kAvatarSide);
    avatarImageView_->setFrame(avatar);
    const double textX = CGRectGetMaxX(avatar) + kNickGap;
    // For a 320-point header the text starts at 20 + 42 + 20 = 82 and is 320 - 40 - 42 - 20 = 218
    // points wide.
    const double textWidth = width - kChatHeaderSideMargins - kAvatarSide - kNickGap;
    const double nickHeight = nickNameLabel_->font()->lineHeight();
    const double signatureHeight = signatureLabel_->font()->lineHeight();
    const bool hasSignature = !signatureLabel_->text().empty();
    double nickY = kAvatarTop;
    // With no signature the nick is centred on the avatar. With a 17-point line that gives 15 +
    // floor(21 - 8.5) = 27.
    if (!hasSignature) nickY = avatar.origin.y + std::floor(avatar.size.height / 2 - nickHeight / 2);
    nickNameLabel_->setFrame(CGRectMake(textX, nickY, textWidth, nickHeight));
    // The signature keeps a frame under the nick even while hidden, so a later setSignature only
    // needs the layout pass it requests.
    signatureLabel_->setHidden(!hasSignature);
    signatureLabel_->setFrame(CGRectMake(textX, nickY + nickHeight + kSignatureGap, textWidth, signatureHeight));
    // One top margin below the avatar: 15 + 42 + 15 = 72. The second line sits one point lower.
    const double lineY = CGRectGetMaxY(avatar) + kAvatarTop;
    seperatorLine1_->setFrame(CGRectMake(kAvatarLeft, lineY, width - kChatHeaderSideMargins, 1));
    seperatorLine2_->setFrame(CGRectMake(kAvatarLeft, lineY + 1, width - kChatHeaderSideMargins, 1));
}
