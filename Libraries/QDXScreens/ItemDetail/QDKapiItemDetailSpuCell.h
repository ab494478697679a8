// The detail table's row of the item's descriptive properties ("name:value" texts) in
// two or three columns, over the row separator. setSpuList sizes the list 18 points from
// the top and the cell 22 points higher than the list; resetWithColumnCount flows the
// list again and makes the cell 40 points higher than it (the detail screen calls both,
// the reset last).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/ItemDetail/QDXItemSpuListView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class QDKapiItemDetailSpuCell : public UITableViewCell {
    QD_CLASS(QDKapiItemDetailSpuCell, UITableViewCell)
public:
    static constexpr CGSize kListSize{640, 40};
    static constexpr double kListFontSize = 14;
    static constexpr double kListTextWhite = 102.0 / 255;
    static constexpr unsigned kListColumns = 3;
    static constexpr double kListColumnGap = 14;
    static constexpr double kListLineGap = 6;
    static constexpr double kListTop = 18;
    static constexpr double kListBottom = 4;

    QDKapiItemDetailSpuCell() : QDKapiItemDetailSpuCell(UITableViewCellStyleDefault, "") {}
    QDKapiItemDetailSpuCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<QDXItemSpuListView>& spuListView() const { return spuListView_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }

    void setSpuList(std::vector<std::string> spuList);
    void resetWithColumnCount(int count);

private:
    std::shared_ptr<QDXItemSpuListView> spuListView_;
    std::shared_ptr<UIView> separator_;
};
