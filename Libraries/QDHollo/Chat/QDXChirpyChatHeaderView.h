// The chat screen's header: the partner's avatar (the module's default avatar for
// an empty address), nick and signature, and two separator lines under them.
// No background of its own: the chat screen gives it its own.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class RemoteImageView;
class UILabel;

class QDXChirpyChatHeaderView : public UIView {
    QD_CLASS(QDXChirpyChatHeaderView, UIView)
public:
    static constexpr double kAvatarSide = 42;
    static constexpr double kAvatarLeft = 20;
    static constexpr double kAvatarTop = 15;
    static constexpr double kNickGap = 20;
    static constexpr double kSignatureGap = 8;
    static constexpr const char* kDefaultAvatar = "qdxhollo_default_avatar.png";

    explicit QDXChirpyChatHeaderView(const CGRect& frame);

    void setAvatarImageURL(const std::optional<std::string>& url);
    void setNickName(const std::optional<std::string>& nick);
    void setSignature(const std::optional<std::string>& signature);

    const std::shared_ptr<RemoteImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UILabel>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<UILabel>& signatureLabel() const { return signatureLabel_; }
    const std::shared_ptr<UIView>& seperatorLine1() const { return seperatorLine1_; }
    const std::shared_ptr<UIView>& seperatorLine2() const { return seperatorLine2_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<RemoteImageView> avatarImageView_;
    std::shared_ptr<UILabel> nickNameLabel_;
    std::shared_ptr<UILabel> signatureLabel_;
    std::shared_ptr<UIView> seperatorLine1_;
    std::shared_ptr<UIView> seperatorLine2_;
};
