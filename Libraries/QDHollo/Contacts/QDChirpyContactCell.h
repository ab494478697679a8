// A row of the recent-contact lists: the partner's avatar and nick, the latest
// message, its time and the unread count of a "QVSession" row. The short form shows
// the nick alone, centred vertically.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class Label;
class NSManagedObject;
class RemoteImageView;
class UILabel;

class QDChirpyContactCell : public UITableViewCell {
    QD_CLASS(QDChirpyContactCell, UITableViewCell)
public:
    QDChirpyContactCell();
    QDChirpyContactCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    void setHolloSessionShortVersion(const std::shared_ptr<NSManagedObject>& session, bool shortVersion);
    bool shortVersion() const { return shortVersion_; }

    // The text a latest message shows in the row: a word for pictures, voices and
    // animated emoticons, else the message's content.
    static std::string latestMessageText(const NSManagedObject& message);
    // A time text as the row shows it: full-width colons become plain ones.
    static std::string timeTextForDisplay(std::string text);

    void layoutSubviews() override;

    const std::shared_ptr<RemoteImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<UILabel>& latestMessageLabel() const { return latestMessageLabel_; }
    const std::shared_ptr<UILabel>& latestMessageTimeLabel() const { return latestMessageTimeLabel_; }
    const std::shared_ptr<Label>& unreadMessageCountLabel() const { return unreadMessageCountLabel_; }

private:
    std::shared_ptr<RemoteImageView> iconImageView_;
    std::shared_ptr<UILabel> nickNameLabel_;
    std::shared_ptr<UILabel> latestMessageLabel_;
    std::shared_ptr<UILabel> latestMessageTimeLabel_;
    std::shared_ptr<Label> unreadMessageCountLabel_;
    bool shortVersion_ = false;
};
