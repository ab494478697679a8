// The address book in a step panel of the main screen, against the loopback gateway:
// its rows and cells, a tap opening the detail or, as the order confirmation's chooser,
// reporting the address, the add button, reloads on the change notification, and the
// banner and closing on failures.
#include "AddressTestSupport.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Libraries/QDXScreens/Account/QDAddressItemCell.h"
#include "Libraries/QDXScreens/Account/QDCartConfirmAddressDatasource.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressInfoViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

using namespace address_test;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kAddressListMethod = "com.quenda.kapi.deliver.getAddressList";
// Three addresses that cover the row cases: status "1" is expected to show the check, an area
// given as the string "null" is expected to be left out of the region text, and the third has
// neither a status nor an area key.
constexpr const char* kBookAddresses = R"({"addressList":[
    {"deliverId":"11","fullName":"张三","province":"浙江","city":"杭州","area":"西湖区","addressDetail":"文三路 1 号","status":"1","divisionCode":"330106"},
    {"deliverId":"12","fullName":"李四","province":"浙江","city":"杭州","area":"null","addressDetail":"延安路 2 号","status":"0","divisionCode":"330100"},
    {"deliverId":"13","fullName":"王五","province":"广东","city":"东莞","addressDetail":"东城路 3 号","divisionCode":"441900"}]})";

// The order confirmation as the chooser's delegate: it registers the callback.
class AddressBookTestConfirmation : public NSObject {
    // The macro and the registration below let the chooser call haveSelectedAddress by its
    // selector name instead of through a C++ type.
    QD_CLASS(AddressBookTestConfirmation, NSObject)
public:
    // Every reported address in arrival order, so a second report for one tap would show up as a
    // size of 2.
    std::vector<std::shared_ptr<QDShippingAddress>> chosen;
    void haveSelectedAddress(const std::shared_ptr<QDShippingAddress>& address) { chosen.push_back(address); }
};

// Only an object whose class registers "haveSelectedAddress:" is expected to be called back; the
// plain NSObject in the chooser test registers nothing.
QD_REGISTER_CLASS(AddressBookTestConfirmation, b) {
    b.selector("haveSelectedAddress:", &AddressBookTestConfirmation::haveSelectedAddress);
}

class AddressBook : public AddressScreenTest {
protected:
    // Replaced by each open call, so a test that opens twice checks only the newest screen.
    std::shared_ptr<QDXAddressViewController> book;

    // The book, with the data source the caller makes over the book's model, if any.
    void open(const std::function<std::shared_ptr<QDAddressDataSource>(QDXAddressViewController&)>& dataSource = {}) {
        book = QDXAddressViewController::init();
        // The factory receives the screen before it is shown, so the source is built over that
        // screen's own model and is in place before the first load.
        if (dataSource) book->setAddressDataSource(dataSource(*book));
        showInSteps(book);
        // ASSERT_TRUE inside a void helper only returns from open; a timeout is recorded as a
        // failure, but the calling test keeps running.
        ASSERT_TRUE(runUntil([&] { return book->addressModel()->addressList().has_value(); }));
        letAnimationsEnd();
        // Layout is forced after the animations so that cellForRowAtIndexPath has cells for the
        // visible rows and their frames are final.
        book->tableView()->layoutIfNeeded();
    }
    // Returns null when the row has no visible cell or the cell has another class, so callers
    // assert before they use it.
    std::shared_ptr<QDAddressItemCell> cell(int64_t row) {
        return std::dynamic_pointer_cast<QDAddressItemCell>(book->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row)));
    }
    std::string banner() { return book->userPromptView()->label()->text(); }
    size_t listRequests() { return sentTo(kAddressListMethod).size(); }
};

}  // namespace

TEST_F(AddressBook, RowsShowNameRegionStreetAndTheDefaultMark) {
    // One queued answer, so opening makes exactly one list request here.
    serveInTurn(kAddressListMethod, {gatewayAnswer(kBookAddresses)});
    open();
    ASSERT_EQ(book->tableView()->numberOfRowsInSection(0), 3);
    struct Row {
        const char* text;
        const char* subtitle;
        bool check, arrow;
    };
    // The text is the name, two spaces, then province, city and area with no separators. The
    // "null" area of row 1 and the missing area of row 2 add nothing, which gives "李四  浙江杭州". Only
    // the third address, which has no status, is expected to carry an accessory arrow.
    const Row rows[] = {{"张三  浙江杭州西湖区", "文三路 1 号", true, false},
                        {"李四  浙江杭州", "延安路 2 号", false, false},
                        {"王五  广东东莞", "东城路 3 号", false, true}};
    for (int64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto c = cell(i);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->textLabel()->text(), rows[i].text);
        EXPECT_EQ(c->subtitleLabel()->text(), rows[i].subtitle);
        // The check is expected only for status "1"; status "0" and a missing status both hide it.
        EXPECT_EQ(!c->statusView()->isHidden(), rows[i].check);
        EXPECT_EQ(c->accessoryView() != nullptr, rows[i].arrow);
        EXPECT_EQ(book->tableView()->rectForRowAtIndexPath(NSIndexPath(0, i)).size.height, 51);
    }
    const double height = book->view()->bounds().size.height;
    // The table's height follows the view: with a view 900 high it is 900 - 304 = 596.
    EXPECT_EQ(book->tableView()->frame(), CGRectMake(164, 174, 392, height - 304));
    EXPECT_EQ(book->addButton()->frame(), CGRectMake(588, 20, 112, 34));
    RenderedView shot(*book->view());
    shot.save("AddressBook_rows");
    // The check icon of the default row is drawn.
    auto status = cell(0)->statusView();
    const CGRect icon = status->convertRectToView(status->bounds(), book->view().get());
    // More than 10 pixels in the icon's rect must differ from the pixel 30 points to its left, so
    // something is drawn there over the row background.
    EXPECT_GT(shot.countDiffering(icon, shot.at(icon.origin.x - 30, icon.origin.y)), 10);

    // An item archived keeps its subtitle.
    auto item = QDAddressItem::itemWithTextSubtitleStatus("张三", "文三路 1 号", "1");
    // Both archiving and unarchiving return results that may hold an error, so ok() is checked
    // before each one is dereferenced.
    auto archive = NSKeyedArchiver::archivedDataWithRootObject(Value(item));
    ASSERT_TRUE(archive.ok());
    auto unarchived = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
    ASSERT_TRUE(unarchived.ok());
    // objectAs yields null when the unarchived object is not a QDAddressItem, which the next
    // assertion catches.
    auto copy = unarchived->objectAs<QDAddressItem>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->subtitle(), "文三路 1 号");
}

TEST_F(AddressBook, ATapOpensTheDetailOfThatAddressAndTheAddButtonTheForm) {
    serveInTurn(kAddressListMethod, {gatewayAnswer(kBookAddresses)});
    open();
    // Row 1 holds deliverId "12", so the detail must carry the tapped row's address and not the
    // first one.
    tapRow(book->tableView(), 1);
    letAnimationsEnd();
    auto detail = std::dynamic_pointer_cast<QDXAddressInfoViewController>(topPanel());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->address()->deliverId, "12");
    // Popping without animation makes the book the top panel again before its add button is
    // tapped.
    steps->popViewControllerAnimated(false);
    letAnimationsEnd();

    tap(book->addButton());
    letAnimationsEnd();
    auto form = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel());
    ASSERT_TRUE(form);
    // A form opened from the add button has no address to change.
    EXPECT_FALSE(form->shippingAddress());
}

TEST_F(AddressBook, AsTheChooserATapReportsTheAddressAndOpensNothing) {
    serveInTurn(kAddressListMethod, {gatewayAnswer(kBookAddresses)});
    auto confirmation = std::make_shared<AddressBookTestConfirmation>();
    std::shared_ptr<QDCartConfirmAddressDatasource> chooser;
    open([&](QDXAddressViewController& screen) {
        // Built over the screen's own addressModel, so the chooser reads the same list that the
        // screen loaded.
        chooser = QDCartConfirmAddressDatasource::initWithAddressModel(screen.addressModel());
        chooser->setAddressSelectedDelegate(confirmation);
        return chooser;
    });
    tapRow(book->tableView(), 2);
    letAnimationsEnd();
    ASSERT_EQ(confirmation->chosen.size(), 1u);
    EXPECT_EQ(confirmation->chosen[0]->deliverId, "13");
    // The book stays on top: as chooser, a tap reports the address instead of opening the detail.
    EXPECT_EQ(topPanel(), book);

    // A delegate that does not answer the callback hears nothing, and nothing opens.
    auto plain = std::make_shared<NSObject>();
    // A plain NSObject registers no selectors, and the tap that follows is expected to report
    // nothing and open nothing.
    chooser->setAddressSelectedDelegate(plain);
    tapRow(book->tableView(), 0);
    letAnimationsEnd();
    // Still one entry: once the delegate is replaced, the first one hears nothing more.
    EXPECT_EQ(confirmation->chosen.size(), 1u);
    EXPECT_EQ(topPanel(), book);
}

TEST_F(AddressBook, TheChangeNotificationReloadsTheList) {
    serveInTurn(kAddressListMethod, {gatewayAnswer(kBookAddresses)});
    open();
    // Exactly one request from opening, so a reload has to show up as a second request and not
    // reuse the first answer.
    ASSERT_EQ(listRequests(), 1u);
    serveInTurn(kAddressListMethod,
                {gatewayAnswer(R"({"addressList":[{"deliverId":"14","fullName":"赵六","province":"浙江","city":"宁波",)"
                               R"("area":"海曙区","addressDetail":"中山路 4 号","status":"1"}]})")});
    // After this notification the book is expected to ask again and replace its three rows with
    // the one new address.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification");
    // Waits on the row count, because the table changes only after the new answer has been
    // handled.
    ASSERT_TRUE(runUntil([&] { return book->tableView()->numberOfRowsInSection(0) == 1; }));
    book->tableView()->layoutIfNeeded();
    EXPECT_EQ(listRequests(), 2u);
    EXPECT_EQ(cell(0)->textLabel()->text(), "赵六  浙江宁波海曙区");
}

TEST_F(AddressBook, FailuresShowInTheBannerAndNoAddressClosesTheBook) {
    struct Case {
        const char* what;
        std::string answer;
        const char* banner;
    };
    // The banner shows the text after "::" only when a code stands before it; a message without a
    // code gets the generic "加载失败" instead.
    const Case cases[] = {
        {"code and message", gatewayAnswer("{}", "SYSTEM_BUSY::系统繁忙"), "系统繁忙"},
        {"message without code", gatewayAnswer("{}", "::系统繁忙"), "加载失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveInTurn(kAddressListMethod, {c.answer});
        open();
        EXPECT_EQ(banner(), c.banner);
        EXPECT_EQ(topPanel(), book);
        // Clearing the root and running until idle takes the screen down before the next case
        // opens a new one.
        window->setRootViewController(nullptr);
        main->runUntilIdle();
    }

    // The list comes after a failure: the banner is cleared.
    serveInTurn(kAddressListMethod, {gatewayAnswer(kBookAddresses)});
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification");
    ASSERT_TRUE(runUntil([&] { return book->tableView()->numberOfRowsInSection(0) == 3; }));
    EXPECT_EQ(banner(), "");

    // A user without addresses: the book closes itself at once.
    serveInTurn(kAddressListMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::您还没有收货地址")});
    // Shown directly instead of through open, because on an ADDRESS_EMPTY answer the book is
    // expected to leave the stack, which the test detects by topPanel returning to firstPanel.
    book = QDXAddressViewController::init();
    showInSteps(book);
    ASSERT_TRUE(runUntil([&] { return topPanel() == firstPanel; }));
}

TEST_F(AddressBook, AnEmptyBookSaysSo) {
    // An empty list, unlike the ADDRESS_EMPTY failure, keeps the book open and shows its empty
    // view.
    serveInTurn(kAddressListMethod, {gatewayAnswer(R"({"addressList":[]})")});
    open();
    EXPECT_EQ(topPanel(), book);
    auto empty = std::dynamic_pointer_cast<QDErrorView>(book->emptyView());
    ASSERT_TRUE(empty) << "the book shows its empty view";
    ASSERT_TRUE(empty->superview());
    EXPECT_EQ(empty->titleLabel()->text(), "还没有收货地址");
    ASSERT_TRUE(empty->imageView()->image());
    // Comparing shared pointers demands the very image object held by the cache for that URL, not
    // merely some image.
    EXPECT_EQ(empty->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://cart_confirm_noAddress.png"));
    RenderedView shot(*book->view());
    shot.save("AddressBook_empty");
    const CGRect title = empty->titleLabel()->convertRectToView(empty->titleLabel()->bounds(), book->view().get());
    // More than 20 pixels in the title's rect must differ from the pixel one point inside its
    // top-left corner.
    EXPECT_GT(shot.countDiffering(title, shot.at(title.origin.x + 1, title.origin.y + 1)), 20) << "the message is drawn";
    EXPECT_FALSE(book->addButton()->isHidden()) << "and a new address can be added";
}

TEST_F(AddressBook, AReusedCellShowsOnlyWhatItsNewRowHas) {
    auto target = std::make_shared<NSObject>();
    auto defaultRow = QDAddressItem::itemWithTextSubtitleStatus("张三  浙江杭州西湖区", "文三路 1 号", "1");
    auto plainRow = QDAddressItem::itemWithTextSubtitleStatus("王五  广东东莞", "", "");
    // The delegate and selector of plainRow are what the test expects to give its cell an arrow;
    // defaultRow has neither, so reloading it must take the arrow away.
    plainRow->setDelegate(target);
    plainRow->setSelector("toAddressInfoViewController:");
    auto cell = std::make_shared<QDAddressItemCell>();
    // The default row goes in first, so a cell that kept old state would still show the check for
    // plainRow.
    cell->setObject(defaultRow);
    ASSERT_FALSE(cell->statusView()->isHidden());
    cell->setObject(plainRow);
    EXPECT_TRUE(cell->statusView()->isHidden());
    EXPECT_EQ(cell->textLabel()->text(), "王五  广东东莞");
    EXPECT_EQ(cell->subtitleLabel()->text(), "");
    EXPECT_TRUE(cell->accessoryView());
    cell->setObject(defaultRow);
    EXPECT_FALSE(cell->statusView()->isHidden());
    EXPECT_FALSE(cell->accessoryView());
}

TEST_F(AddressBook, OtherScreensMakeTheAddressScreensByName) {
    auto address = makeAddress("7", "张三", "330106", "浙江", "杭州", "西湖区", "0");
    struct Case {
        const char* className;
        const char* initializer;
        std::vector<Value> args;
    };
    // Each case names a class, an initializer selector and its arguments; initWithStyle: receives
    // Value(1).
    const Case cases[] = {
        {"QDXAddressViewController", "init", {}},
        {"QDXAddressViewController", "initWithStyle:", {Value(1)}},
        {"QDXAddNewAddressViewController", "init", {}},
        {"QDXAddNewAddressViewController", "initWithShippingAddress:", {Value(address)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.initializer);
        auto screen = NSObjectCreateByNameWithInitializer(c.className, c.initializer, c.args,
                                                          UIViewController::staticClass());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->getClass()->name, c.className);
        // Only form screens check the address: the init case expects nullptr, and the other case
        // expects the same shared object that was passed in.
        if (auto form = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(screen))
            EXPECT_EQ(form->shippingAddress(), c.args.empty() ? nullptr : address);
    }
    auto detail = NSObjectCreateByName("QDXAddressInfoViewController", UIViewController::staticClass());
    ASSERT_TRUE(detail);
    // The detail has no initializer case; its address is set by key-value coding under the key
    // "address".
    detail->setValueForKey(Value(address), "address");
    EXPECT_EQ(std::dynamic_pointer_cast<QDXAddressInfoViewController>(detail)->address(), address);
}
