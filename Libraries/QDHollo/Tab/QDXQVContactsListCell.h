// A friend in the contacts list: the head picture (grey once loaded when the friend is
// offline), the nick and the personal signature.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UITableViewCell.h"

class QDKapiQVContact;
class UILabel;

class QDXQVContactsListCell : public UITableViewCell, public RemoteImageViewDelegate {
    QD_CLASS(QDXQVContactsListCell, UITableViewCell)
public:
    static constexpr const char* kOfflineStatus = "0";

    QDXQVContactsListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    const std::shared_ptr<QDKapiQVContact>& contact() const { return contact_; }
    void setContact(std::shared_ptr<QDKapiQVContact> contact);

    const std::shared_ptr<RemoteImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& signatureLabel() const { return signatureLabel_; }

    void imageViewDidLoadImage(RemoteImageView* view, const std::shared_ptr<UIImage>& image) override;

private:
    std::shared_ptr<QDKapiQVContact> contact_;
    std::shared_ptr<RemoteImageView> headImageView_;
    std::shared_ptr<UILabel> nickLabel_, signatureLabel_;
};
