// The detail table's last row while the description loads ("正在获取详情" with a spinner)
// or after it failed (an error view with a text and one button). Each state replaces the
// whole content.
//
//   cell->showErrorWithTitleButtonTitleButtonTargetButtonAction("获取宝贝详情内容失败", "重新加载",
//                                                              screen.get(), "_loadWebDesc");
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class ActivityLabel;
class QDErrorView;

class QDXItemWebDescLoadingCell : public UITableViewCell {
    QD_CLASS(QDXItemWebDescLoadingCell, UITableViewCell)
public:
    static constexpr const char* kLoadingText = "正在获取详情";

    QDXItemWebDescLoadingCell() : QDXItemWebDescLoadingCell(UITableViewCellStyleDefault, "") {}
    // initWithStyle:reuseIdentifier:, then showLoading.
    QDXItemWebDescLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<ActivityLabel>& webLoadingActityLabel() const { return webLoadingActityLabel_; }
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }

    void showLoading();
    // The target's class registers the action.
    void showErrorWithTitleButtonTitleButtonTargetButtonAction(const std::string& title, const std::string& buttonTitle,
                                                               NSObject* target, const std::string& action);

private:
    std::shared_ptr<ActivityLabel> webLoadingActityLabel_;
    std::shared_ptr<QDErrorView> errorView_;
};

namespace qdx_web_desc {
// The loading state of the description rows: the content view emptied, the label (made
// on the first call, grey, flexible, with the text) over its bounds.
void showLoadingIn(UIView& contentView, std::shared_ptr<ActivityLabel>& label, const char* text);
// The failure state: the content view emptied, a new error view with the text and the
// button over its bounds.
void showErrorIn(UIView& contentView, std::shared_ptr<QDErrorView>& errorView, const std::string& title,
                 const std::string& buttonTitle, NSObject* target, const std::string& action);
}  // namespace qdx_web_desc
