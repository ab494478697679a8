// The sender's picture beside a message (32 x 32): the picture at avatarURLPath, or
// the default avatar while there is none.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class RemoteImageView;

class QDMessageAvatarView : public UIImageView {
    QD_CLASS(QDMessageAvatarView, UIImageView)
public:
    static constexpr double kSide = 32;
    static constexpr const char* kDefaultAvatarImage = "qdxhollo_default_avatar.png";

    QDMessageAvatarView();

    const std::optional<std::string>& avatarURLPath() const { return avatarURLPath_; }
    // The path the view already has does nothing; another one is kept and loaded
    // (nothing, or an empty path, shows the default avatar).
    void setAvatarURLPath(const std::optional<std::string>& path);
    const std::shared_ptr<RemoteImageView>& avatarImageView() const { return avatarImageView_; }

private:
    std::optional<std::string> avatarURLPath_;
    std::shared_ptr<RemoteImageView> avatarImageView_;
};
