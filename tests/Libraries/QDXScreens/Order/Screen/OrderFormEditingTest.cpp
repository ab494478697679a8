// Editing the confirm-order form: folding sections by their headers, the choice lists
// it pushes (postage, address, select and radio, checkbox, date), switches, the contact
// picker's number and the address-change notification.
#include <gtest/gtest.h>

#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeRadio.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeSelect.h"
#include "Libraries/QDXScreens/Order/QDInputTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDXContactPhoneNumber.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderDateSelectorController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderMultiSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXOrderSubmitModel.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderAuctionInfoItem.h"
#include "OrderScreenTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Items/TableSubtitleItem.h"
#include "Platform/TableFramework/Controllers/WebController.h"
#include "Platform/UIKit/ABPeoplePickerNavigationController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using namespace order_screen_test;

// Gateway method that the address chooser calls to fill its list. The postage-and-address test
// queues exactly one answer for it, with addresses d1 and d2.
constexpr const char* kAddressListMethod = "com.quenda.kapi.deliver.getAddressList";

// One node of each kind the lists edit, under "其他".
constexpr const char* kChoiceForm = R"({"itemInfo":{"price":"10"},
  "deliverList":[{"address":{"deliverId":"d1","fullName":"张三"},"postage":[{"desc":"快递","price":"10"},{"desc":"EMS","price":"20"}]}],
  "promInfo":[{"type":"checkButton","key":"a","value":"1","feature":{"group":"g","checked":"checked"}},
              {"type":"checkButton","key":"b","value":"1","feature":{"group":"g"}}],
  "virtualInfo":[
    {"type":"select","name":"发票","key":"invoice","cell":[{"type":"cell","name":"个人","value":"p","feature":{"checked":"checked"}},
                                                        {"type":"cell","name":"公司","value":"c"}]},
    {"type":"radio","name":"时段","key":"slot","cell":[{"type":"cell","name":"上午","value":"am"},{"type":"cell","name":"下午","value":"pm"}]},
    {"type":"checkbox","name":"附加","key":"extra","cell":[{"type":"cell","name":"礼盒","value":"box","feature":{"checked":"checked"}},
                                                       {"type":"cell","name":"贺卡","value":"card"}]},
    {"type":"input","name":"送达日期","key":"day","feature":{"style":"date"},
     "validator":[{"type":"timeValid","format":"yyyy-MM-dd","early":"2000-01-01","late":"2100-01-01"}]},
    {"type":"input","name":"手机号码","key":"mobile","feature":{"style":"phone"}}]})";

// Fixture helpers that find nodes by key in the form's model and in the "其他" rows, and that read
// the panel shown on top of the split.
class OrderFormEditing : public OrderScreenTest {
protected:
    // The row of the node with the key, in the "其他" section (the last node section).
    int64_t rowOfKey(const std::string& key) {
        // Takes the last section as "其他". This only holds for forms whose final section is that
        // node section, as in kChoiceForm.
        auto& rows = source().items().back();
        for (size_t r = 0; r < rows.size(); ++r)
            if (auto item = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(rows[r]);
                item && item->node()->keyText() == key)
                return int64_t(r);
        // ADD_FAILURE marks the test failed but lets it run on. Returning row 0 means later checks
        // run against whatever row 0 holds, so expect follow-on failures.
        ADD_FAILURE() << "no row for " << key;
        return 0;
    }
    // Section count minus one. For example, four sections give index 3. An empty table would give
    // -1.
    int64_t otherSection() { return int64_t(source().items().size()) - 1; }
    // Goes through createOrderModelNode, so the node returned is the one the form's model holds.
    // Edits made through the screen are then visible on this pointer.
    std::shared_ptr<QDCreateTradeNodeType> nodeOfKey(const std::string& key) {
        return createOrderModelNode(key);
    }
    std::shared_ptr<QDCreateTradeNodeType> createOrderModelNode(const std::string& key) {
        return form->createOrderModel()->nodeForKey(key);
    }
    // Yields null when the top panel is not a T, so ASSERT_TRUE on the result checks both that
    // something was pushed and that it has the expected type.
    template <class T>
    std::shared_ptr<T> pushed() { return std::dynamic_pointer_cast<T>(topPanel()); }
};

// The row objects must survive a fold, so an edit made before folding must show again once the
// section is unfolded.
TEST_F(OrderFormEditing, HeaderFoldsANodeSectionAndUnfoldsTheSameRowsWithTheirEdits) {
    showOrder(formAnswer());
    // Section 3 holds "留言" only in the default form answer. Other answers may order their sections
    // differently.
    const int64_t message = 3;  // "留言"
    auto rowsBefore = source().items()[size_t(message)];
    auto memo = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(
        std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(rowsBefore.at(0))->node());
    // The value is written straight into the node with no cell involved. The check after unfolding
    // therefore shows the cell being filled from the node.
    memo->value = std::string("请尽快发货");
    // The fold arrow is the header's third subview. The lambda returns null when the section has
    // no header view.
    auto arrow = [&](int64_t section) {
        auto header = table().headerViewForSection(section);
        return header ? std::dynamic_pointer_cast<UIImageView>(header->subviews().at(2)) : nullptr;
    };
    ASSERT_TRUE(arrow(message));
    // Keeps the unfolded image so the folded and unfolded states can be told apart by comparing
    // images, not by naming them.
    auto down = arrow(message)->image();

    // Folding empties the section's item list but keeps its header at 30 points high, so the
    // section can still be tapped open.
    tapHeader(message);
    EXPECT_TRUE(source().items()[size_t(message)].empty());
    EXPECT_EQ(table().numberOfRowsInSection(message), 0);
    ASSERT_TRUE(arrow(message));
    EXPECT_NE(arrow(message)->image(), down);  // the right arrow
    EXPECT_DOUBLE_EQ(table().rectForHeaderInSection(message).size.height, 30);

    tapHeader(message);
    // Compares the vectors of shared pointers. Equality here means the very same row objects came
    // back, not rebuilt copies.
    EXPECT_EQ(source().items()[size_t(message)], rowsBefore);
    EXPECT_EQ(arrow(message)->image(), down);
    auto cell = std::dynamic_pointer_cast<QDInputTableViewCell>(table().cellForRowAtIndexPath(NSIndexPath(message, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textField()->text(), "请尽快发货");
}

// Runs the same steps for the select node (which has a server-checked cell) and the radio node
// (which has none).
TEST_F(OrderFormEditing, ChoosingTheSelectedEntryAgainClearsTheChoice) {
    showOrder(formAnswer(kChoiceForm));
    for (const char* key : {"invoice", "slot"}) {
        SCOPED_TRACE(key);
        auto choice = std::dynamic_pointer_cast<QDCreateTradeSingleChoiceNode>(nodeOfKey(key));
        ASSERT_TRUE(choice);
        // Taken from the form answer: "个人" carries feature checked, while the radio's cells carry
        // nothing. So this is cell[0] for "invoice" and null for "slot".
        const auto serverChecked = choice->selectedCell();  // "个人" for the select, none for the radio
        auto rowText = [&] {
            return table().cellForRowAtIndexPath(NSIndexPath(otherSection(), rowOfKey(key)))->detailTextLabel()->text();
        };

        // The first tap opens the list and picking entry 1 pops straight back to the split, with
        // the row's detail text showing cell[1]'s name.
        tapRow(otherSection(), rowOfKey(key));
        auto list = pushed<QDXCreateOrderSelectViewController>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->titleLabel()->text(), QDDataItem::textOrEmpty(choice->name));
        tapListRow(*list, 1);
        EXPECT_EQ(choice->selectedCell(), choice->cell[1]);
        EXPECT_EQ(rowText(), QDDataItem::textOrEmpty(choice->cell[1]->name));
        EXPECT_EQ(topPanel(), split);

        // The second pass picks the entry that is already checked. The node falls back to
        // serverChecked: "个人" for the select, and an empty row text for the radio.
        tapRow(otherSection(), rowOfKey(key));
        list = pushed<QDXCreateOrderSelectViewController>();
        ASSERT_TRUE(list);
        EXPECT_TRUE(std::dynamic_pointer_cast<QDXCreateOrderSelectItem>(list->selectDataSource()->items()[1])->checked());
        tapListRow(*list, 1);
        EXPECT_EQ(choice->selectedCell(), serverChecked);
        EXPECT_EQ(rowText(), serverChecked ? QDDataItem::textOrEmpty(serverChecked->name) : std::string());
        EXPECT_EQ(topPanel(), split);
    }
}

TEST_F(OrderFormEditing, PostageAndAddressLists) {
    // One queued answer whose first address, d1, matches the form's current deliverId, and whose
    // second, d2, is new.
    serveInTurn(kAddressListMethod, {gatewayAnswer(R"({"addressList":[
        {"deliverId":"d1","fullName":"张三","addressDetail":"文三路 1 号"},
        {"deliverId":"d2","fullName":"李四","addressDetail":"建国路 2 号"}]})")});
    showOrder(formAnswer(kChoiceForm));
    const auto model = form->createOrderModel();

    // In section 0, row 1 is the address row and row 2 the postage row. Row 0 holds the auction
    // info item.
    tapRow(0, 2);  // postage
    auto postage = pushed<QDXCreateOrderSelectViewController>();
    ASSERT_TRUE(postage);
    EXPECT_EQ(postage->titleLabel()->text(), "运送方式");
    ASSERT_EQ(postage->selectDataSource()->items().size(), 2u);
    // "快递" is the first postage entry, so it starts checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXCreateOrderSelectItem>(postage->selectDataSource()->items()[0])->checked());
    tapListRow(*postage, 1);
    EXPECT_EQ(QDDataItem::textOrEmpty(model->selectedPostage()->desc), "EMS");
    // The total goes from the item price "10" plus the EMS postage "20" to 30.00, formatted with a
    // currency sign and two decimals.
    EXPECT_EQ(std::dynamic_pointer_cast<QDXCreateOrderAuctionInfoItem>(source().items()[0][0])->auctionPrice, "\u00A530.00");

    // The address in use: back without a new form.
    tapRow(0, 1);
    auto chooser = pushed<QDXCreateOrderAddressSelectViewController>();
    ASSERT_TRUE(chooser);
    // The address list loads asynchronously. Rows are tapped only after the model reports loaded
    // and the UI has settled.
    runUntil([&] { return chooser->addressModel()->isLoaded(); });
    settle();
    EXPECT_EQ(chooser->rightButton()->titleForState(UIControlStateNormal), "管理地址");
    tapListRow(*chooser, 0);
    EXPECT_EQ(topPanel(), split);
    // Picking d1, the address already in use, pops without a new form request, so the count stays
    // at the first load.
    EXPECT_EQ(requestsOf(kFormMethod), 1u);

    // Another address: the form loads again for it.
    tapRow(0, 1);
    chooser = pushed<QDXCreateOrderAddressSelectViewController>();
    ASSERT_TRUE(chooser);
    runUntil([&] { return chooser->addressModel()->isLoaded(); });
    settle();
    // load wraps the tap so the form request it sends completes before the checks. The second
    // request must carry d2 under "address" in its "data" JSON.
    load([&] { tapListRow(*chooser, 1); });
    settle();
    EXPECT_EQ(topPanel(), split);
    ASSERT_EQ(requestsOf(kFormMethod), 2u);
    EXPECT_EQ(test_support::json(gatewayRequests(kFormMethod)[1].queryItem("data"))["address"].stringValue(), "d2");
}

// Un-checking the only server-checked box and confirming must leave the field out of the submitted
// order.
TEST_F(OrderFormEditing, CheckboxConfirmedWithNothingChosenSubmitsNothing) {
    showOrder(formAnswer(kChoiceForm));
    auto box = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckbox>(nodeOfKey("extra"));
    ASSERT_TRUE(box);
    tapRow(otherSection(), rowOfKey("extra"));
    auto list = pushed<QDXCreateOrderMultiSelectViewController>();
    ASSERT_TRUE(list);
    // Only row 0 ("礼盒") starts selected, taken from its feature checked flag.
    EXPECT_EQ(list->selectedItems(), std::vector<int64_t>{0});
    tapListRow(*list, 0);  // un-checks the server's choice
    // Taps 5 points inside the confirm button, converted to window coordinates, so the tap goes
    // through hit-testing as a real touch would.
    UITouchInjector::tapAt(window, list->rightButton()->convertPointToView(CGPointMake(5, 5), window.get()));
    settle();
    EXPECT_EQ(topPanel(), split);
    EXPECT_TRUE(box->selectedCells().empty());
    // With no cells selected the node reports nothing to submit. orderFields then omits "extra"
    // entirely rather than sending an empty entry.
    EXPECT_FALSE(box->dictionaryNeedToSubmit());
    auto fields = QDXOrderSubmitModel(form->createOrderModel()).orderFields();
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->contains("extra"));
}

TEST_F(OrderFormEditing, DateChoiceShowsInItsRowAfterThePop) {
    showOrder(formAnswer(kChoiceForm));
    tapRow(otherSection(), rowOfKey("day"));
    auto chooser = pushed<QDXCreateOrderDateSelectorController>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->currentType(), QDXCreateOrderDateSelectorController::kDateType);
    auto day = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(nodeOfKey("day"));
    // The date chooser has already given the node a value just by opening, before anything is
    // picked. The row must show that value after the pop.
    ASSERT_TRUE(day->value);
    steps->popViewControllerAnimated(true);
    settle();
    // Laying out after the pop makes the table rebuild its visible cells, so the text read below
    // comes from the refreshed row.
    layOut();
    auto cell = std::dynamic_pointer_cast<QDInputTableViewCell>(
        table().cellForRowAtIndexPath(NSIndexPath(otherSection(), rowOfKey("day"))));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textField()->text(), *day->value);
}

TEST_F(OrderFormEditing, SwitchKeepsItsGroupExclusiveAndRebuildsTheRows) {
    showOrder(formAnswer(kChoiceForm));
    auto first = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(nodeOfKey("a"));
    auto second = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(nodeOfKey("b"));
    ASSERT_TRUE(first && second);
    auto rowsBefore = source().items()[1];
    auto sw = std::make_shared<UISwitch>();
    sw->setOn(true);
    // The handler is called by selector with the switch and the node, as a cell would call it. The
    // switch is on, so node "b" is being turned on.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(sw)), Value(std::static_pointer_cast<NSObject>(second))};
    form->performSelector("switchButtonClicked:forObject:", args);
    // "a" and "b" share group "g". Turning "b" on must turn off "a", which the server had checked.
    EXPECT_TRUE(second->selected);
    EXPECT_FALSE(first->selected);
    // Section 1 is compared by pointers, so the rows must be rebuilt objects, not the same items
    // redrawn.
    EXPECT_NE(source().items()[1], rowsBefore);  // new row objects
}

TEST_F(OrderFormEditing, PickedPhoneNumberIsWrittenAsDigits) {
    const struct {
        const char* picked;
        const char* written;
    } numbers[] = {{"+86 (138) 0000-0000", "13800000000"}, {"12", "12"}, {"0571-8888 1234", "057188881234"},
                   {"(+86)139", "+86139"}};
    for (const auto& n : numbers) EXPECT_EQ(QDXContactPhoneNumber::plainNumbersFromPhoneNum(n.picked), n.written);

    showOrder(formAnswer(kChoiceForm));
    auto mobile = std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(nodeOfKey("mobile"));
    // The text field argument is left empty. The node alone tells the form where the picked number
    // goes.
    Value args[] = {Value(), Value(std::static_pointer_cast<NSObject>(mobile))};
    form->performSelector("showContactPhonePickerInTextField:forObject:", args);
    settle();
    auto picker = pushed<ABPeoplePickerNavigationController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->peoplePickerDelegate(), static_cast<ABPeoplePickerNavigationControllerDelegate*>(form.get()));
    auto person = std::make_shared<ABPerson>();
    person->phones = {{kABPersonPhoneMobileLabel, "+86 (138) 0000-0000"}};
    picker->selectPerson(person);
    settle();
    // Selecting a person pushes that person's numbers, so the picker then holds two controllers.
    EXPECT_EQ(picker->viewControllers().size(), 2u);  // the person's numbers
    // Picking phone 0 writes the digits-only form into the node, dismisses the picker and updates
    // the mobile cell.
    picker->selectPersonPropertyIdentifier(person, kABPersonPhoneProperty, 0);
    settle();
    layOut();
    EXPECT_EQ(mobile->value, std::optional<std::string>("13800000000"));
    EXPECT_EQ(topPanel(), split);
    auto cell = std::dynamic_pointer_cast<QDInputTableViewCell>(
        table().cellForRowAtIndexPath(NSIndexPath(otherSection(), rowOfKey("mobile"))));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textField()->text(), "13800000000");

    // Cancelling only takes the picker away.
    form->performSelector("showContactPhonePickerInTextField:forObject:", args);
    settle();
    picker = pushed<ABPeoplePickerNavigationController>();
    ASSERT_TRUE(picker);
    picker->cancel(nullptr);
    settle();
    EXPECT_EQ(topPanel(), split);
    EXPECT_EQ(mobile->value, std::optional<std::string>("13800000000"));
}

TEST_F(OrderFormEditing, LinkAndLabelRowsOpenTheirPages) {
    showOrder(formAnswer(R"({"itemInfo":{"price":"1"},"virtualInfo":[
        {"type":"link","name":"购买须知","url":"http://m.test/rule.htm"},
        {"type":"label","name":"说明","key":"k","value":"v","feature":{"desc":["第一条","第二条"]}},
        {"type":"label","name":"无说明","key":"k2","value":"v2"}]})"));
    // In this form the link and the two labels are rows 0 to 2 of section 1.
    tapRow(1, 0);
    auto page = pushed<WebController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "http://m.test/rule.htm");
    // Popped without animation so the next tap hits the split at once.
    steps->popViewControllerAnimated(false);
    settle();

    tapRow(1, 1);
    auto lines = pushed<QDXCreateOrderSelectViewController>();
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->titleLabel()->text(), "说明");
    // The label's two "desc" lines become two entries in the list. Tapping one only closes the
    // list.
    EXPECT_EQ(lines->selectDataSource()->items().size(), 2u);
    tapListRow(*lines, 0);
    EXPECT_EQ(topPanel(), split);

    tapRow(1, 2);  // a label without lines opens nothing
    EXPECT_EQ(topPanel(), split);
}

TEST_F(OrderFormEditing, AddressChangesElsewhereReloadTheForm) {
    showOrder(formAnswer());
    // The app-wide address notification alone must trigger a second form request, with no tap.
    // load waits for that request to finish.
    load([&] { NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification", Value()); });
    EXPECT_EQ(requestsOf(kFormMethod), 2u);
}

// The form loaded again after the address book changed shows what the book now holds: another
// address in place of the deleted one, or, with no address left, the no-address view with its
// "新建收货地址" in place of the form that named the deleted one.
TEST_F(OrderFormEditing, AFormLoadedAgainAfterTheLastAddressWentOffersANewOne) {
    // Each case gives the answer served for the reload and the text expected in the address row. A
    // null address means the no-address view is expected instead of rows.
    const struct {
        const char* name;
        std::string answer;
        const char* address;  // the address row's text; nullptr: the no-address view
    } cases[] = {
        {"another address left", formAnswer(replaced(kOrderForm, R"("fullName":"张三")", R"("fullName":"李四")")), "李四"},
        {"no address left", R"({"ret":["FAIL_BIZ::没有收货地址","NO_ADDRESS::NO_ADDRESS"],"data":{}})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the fixture by hand between cases, so each one starts from a freshly shown form
        // with nothing left queued.
        TearDown();
        SetUp();
        showOrder(formAnswer());
        // Queued after the first show, so it answers only the reload the notification sends.
        serveInTurn(kFormMethod, {c.answer});
        const size_t loads = requestsOf(kFormMethod);
        load([&] { NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification", Value()); });
        settle();
        layOut();
        EXPECT_EQ(requestsOf(kFormMethod), loads + 1);
        auto error = std::dynamic_pointer_cast<QDErrorView>(form->errorView());
        if (!c.address) {
            ASSERT_TRUE(error) << "the form still names the deleted address";
            EXPECT_EQ(error->titleLabel()->text(), "没有收货地址");
            ASSERT_TRUE(error->actionButton());
            EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "新建收货地址");
            // Under the error view the table has no data source, so no rows from the old form
            // remain.
            EXPECT_EQ(table().dataSource(), nullptr) << "no rows under the view";
            continue;
        }
        EXPECT_FALSE(error);
        ASSERT_EQ(table().dataSource(), form->createOrderDataSource().get());
        // Section 0, row 1 is the address row. Its subtitle must contain the new name.
        auto row = std::dynamic_pointer_cast<TableSubtitleItem>(source().items().at(0).at(1));
        ASSERT_TRUE(row);
        EXPECT_NE(row->subtitle().find(c.address), std::string::npos) << row->subtitle();
    }
}

}  // namespace
