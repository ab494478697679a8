// The base table screen: its error and empty views in both styles, the error button
// rules, the reload rules, logging in again, the keyboard, and the app's data sources
// (item-to-cell mapping and the load-more row).
#include <atomic>

#include "Libraries/QDSDK/Classes/QDActionModel.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDTableCaptionItemCell.h"
#include "Libraries/QDUI/Views/QDTableControlCell.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDTableTextItem.h"
#include "Libraries/QDUI/Views/QDTableTextItemCell.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Cells/TableMoreButtonCell.h"
#include "Platform/TableFramework/Cells/TableTextItemCell.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"
#include "Platform/TableFramework/Items/TableItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "ScreenTestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A list over a model the test drives; its texts can be replaced per test.
class TableScreenTestDataSource : public QDListDataSource {
    QD_CLASS(TableScreenTestDataSource, QDListDataSource)
public:
    // The model the screen loads. A test may put another model here before showing the screen,
    // after which scripted must not be used.
    std::shared_ptr<Model> driven = std::make_shared<ScreenTestModel>();
    // When unset, the base data source's text is used; when set, even to "", the value replaces
    // it.
    std::optional<std::string> errorTitle, errorSubtitle, emptyTitle;
    // false answers no error picture at all.
    bool errorImage = true;

    std::shared_ptr<Model> model() override { return driven; }
    // Valid only while driven still holds a ScreenTestModel.
    ScreenTestModel& scripted() { return static_cast<ScreenTestModel&>(*driven); }
    std::string titleForError(const std::shared_ptr<NSError>& e) override {
        return errorTitle ? *errorTitle : QDListDataSource::titleForError(e);
    }
    std::string subtitleForError(const std::shared_ptr<NSError>& e) override {
        return errorSubtitle ? *errorSubtitle : QDListDataSource::subtitleForError(e);
    }
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& e) override {
        return errorImage ? QDListDataSource::imageForError(e) : nullptr;
    }
    // Returns "" when unset rather than the base text.
    std::string titleForEmpty() override { return emptyTitle.value_or(""); }
};

// Answers the pictures of the pressed left-image button.
class TableScreenPressedDataSource : public TableScreenTestDataSource {
    QD_CLASS(TableScreenPressedDataSource, TableScreenTestDataSource)
public:
    // A 4 by 4 filled image, distinct from the bundled pictures, so the selected-state check can
    // tell it apart.
    std::shared_ptr<UIImage> pressed = UIImage::imageWithCGImage(CGImage::createFilled(4, 4, {0, 0, 255, 255}));
    // These are not overrides: the screen reaches these two methods only through the selector
    // names registered for this class below.
    std::shared_ptr<UIImage> pressedImageForError(const std::shared_ptr<NSError>&) { return pressed; }
    std::shared_ptr<UIImage> pressedImageForEmpty() { return pressed; }
};

// Stands in for the logistics quick view's data source, under its name, and a subclass of it.
class QDAllTraceDataSource : public TableScreenTestDataSource {
    // The trace look is tied to this class, and the test shows that its subclass does not get it.
    QD_CLASS(QDAllTraceDataSource, TableScreenTestDataSource)
};
class TableScreenTraceSubclassDataSource : public QDAllTraceDataSource {
    QD_CLASS(TableScreenTraceSubclassDataSource, QDAllTraceDataSource)
};

class TableScreenTestScreen : public QDTableViewController {
    QD_CLASS(TableScreenTestScreen, QDTableViewController)
public:
    // Style 0 gives the centred error view, 1 gives the left-image view and 2 gives no view, as
    // the tests below show.
    int errorStyle = 0, emptyStyle = 0;
    // Null unless a test sets them; they are passed straight to the error view.
    std::shared_ptr<UIView> errorFooter, errorHeader;
    std::shared_ptr<UIFont> errorTitleFont;
    std::shared_ptr<UIColor> errorTitleColor;
    int errorVozMargin = 0;
    // Records callbacks that arrive by selector name.
    std::vector<std::string> actions;

    int styleForError(const std::shared_ptr<NSError>&) override { return errorStyle; }
    int styleForEmpty() override { return emptyStyle; }
    std::shared_ptr<UIView> footerViewForError(const std::shared_ptr<NSError>&) override { return errorFooter; }
    std::shared_ptr<UIView> headerViewForError(const std::shared_ptr<NSError>&) override { return errorHeader; }
    std::shared_ptr<UIFont> titleFontForError(const std::shared_ptr<NSError>& e) override {
        // A null field falls back to the base screen's font, which the left-image test checks
        // against the sheet's big font.
        return errorTitleFont ? errorTitleFont : QDTableViewController::titleFontForError(e);
    }
    std::shared_ptr<UIColor> titleColorForError(const std::shared_ptr<NSError>& e) override {
        return errorTitleColor ? errorTitleColor : QDTableViewController::titleColorForError(e);
    }
    int vozMarginForError(const std::shared_ptr<NSError>&) override { return errorVozMargin; }
    // Reached through the name "actionFinished" registered for this class below, not through a
    // virtual call.
    void actionFinished() { actions.push_back("finished"); }
};

std::shared_ptr<TableItem> tableScreenText(const std::string& text) { return TableTextItem::itemWithText(text); }

class BaseTableScreenTest : public QDUIScreenTest {
protected:
    // The data source is set before show, so the screen's first load happens as it appears, and
    // loads() is 1 right afterwards.
    template <class DS = TableScreenTestDataSource>
    std::pair<std::shared_ptr<TableScreenTestScreen>, std::shared_ptr<DS>> shownScreen() {
        auto screen = std::make_shared<TableScreenTestScreen>();
        auto source = std::make_shared<DS>();
        screen->setDataSource(source);
        show(screen);
        return {screen, source};
    }
    // An error or empty view leaves the table without its data source, which is how the tests see
    // that the table was emptied.
    static bool tableDetached(TableScreenTestScreen& screen) { return screen.tableView()->dataSource() == nullptr; }
    static bool sameImage(const std::shared_ptr<UIImage>& a, const std::shared_ptr<UIImage>& b) {
        // Compares the CGImage each wraps rather than the UIImage objects, and is false when
        // either is null.
        return a && b && a->CGImage() == b->CGImage();
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(TableScreenTestDataSource)
QD_REGISTER_CLASS(TableScreenPressedDataSource, b) {
    // Registers the two pressed-image methods under these selector names so the screen can find
    // them on this class.
    b.selector("pressedImageForError:", &TableScreenPressedDataSource::pressedImageForError);
    b.selector("pressedImageForEmpty", &TableScreenPressedDataSource::pressedImageForEmpty);
}
QD_IMPLEMENT_CLASS(QDAllTraceDataSource)
QD_IMPLEMENT_CLASS(TableScreenTraceSubclassDataSource)
QD_REGISTER_CLASS(TableScreenTestScreen, b) { b.selector("actionFinished", &TableScreenTestScreen::actionFinished); }

// ----- error outcomes

TEST_F(BaseTableScreenTest, ErrorsGiveTheTableScreensTextsButtonsAndActions) {
    const std::string cry = "bundle://image_cry.png", common = "bundle://common_error.png";
    const std::string refresh = "您的登录状态存在异常，点击按钮重新刷新", again = "您的登录状态存在异常，点击按钮重新登录",
                      network = "请检查您的网络是否连接";
    // Each case pairs an error with the look its error view must have and the action its button
    // must take. ERR_SID_INVALID and 27 reload with the refresh text, while auth reject and 26 ask
    // to log in again. A service error's sub message becomes both subtitle and button title;
    // without one, the subtitle is empty and the button keeps its default title.
    struct Case {
        const char* what;
        std::shared_ptr<NSError> error;
        ScreenTestErrorLook look;
        std::string action;
    } cases[] = {
        {"sid invalid", serviceError("ERR_SID_INVALID", "m", "s"), {cry, "状态异常", refresh, "重新刷新"}, "reload"},
        {"27", serviceError("27", "m", "s"), {cry, "状态异常", refresh, "重新刷新"}, "reload"},
        {"auth reject", serviceError("ERRCODE_AUTH_REJECT", "m", "s"), {cry, "状态异常", again, "重新登录"}, "gotoLogin"},
        {"26", serviceError("26", "m", "s"), {cry, "状态异常", again, "重新登录"}, "gotoLogin"},
        {"transport", transportError(), {common, "加载失败", network, "重新加载"}, "reload"},
        {"other with sub_msg", serviceError("ITEM_GONE", "宝贝不存在", "X"), {common, "宝贝不存在", "X", "X"}, "reload"},
        {"other without sub_msg", serviceError("ITEM_GONE", "宝贝不存在", std::nullopt), {common, "宝贝不存在", "", "重新加载"},
         "reload"},
        {"not a response", plainError(), {common, "加载失败", network, "重新加载"}, "reload"},
        // An answer that could not be read: its English note and status line are not shown.
        {"unreadable answer", serviceError("JSON", "JSON parse failed", "HTTP/1.1 200 OK"),
         {common, "加载失败", network, "重新加载"}, "reload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Logs in for every case, because the login-again cases end logged out.
        logIn();
        auto [screen, source] = shownScreen();
        ASSERT_EQ(source->scripted().loads(), 1u);
        source->scripted().fail(c.error);
        window->layoutIfNeeded();
        auto view = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
        ASSERT_TRUE(view);
        EXPECT_TRUE(tableDetached(*screen));
        // The error view sits on the screen's own view, over the detached table, and takes the
        // table's background colour.
        EXPECT_EQ(view->superview(), screen->view());
        EXPECT_TRUE(view->backgroundColor()->isEqual(screen->tableView()->backgroundColor()));
        expectErrorViewLook(*view, c.look);
        ASSERT_TRUE(view->actionButton());

        ASSERT_TRUE(UITouchInjector::tap(view->actionButton()));
        // A reload is a second load that goes to the network and keeps the session.
        if (c.action == "reload") {
            ASSERT_EQ(source->scripted().loads(), 2u);
            EXPECT_EQ(source->scripted().policies.back(), unsigned(URLRequestCachePolicyNetwork));
            EXPECT_TRUE(VOX::isLoggedIn());
        } else {
            // Logging in again clears the session and makes no load until the login gate
            // completes; completing it with true triggers the reload.
            EXPECT_EQ(source->scripted().loads(), 1u);
            EXPECT_FALSE(VOX::isLoggedIn());
            ASSERT_EQ(ScreenTestLoginGate::completions().size(), 1u);
            ScreenTestLoginGate::completions()[0](true);
            EXPECT_EQ(source->scripted().loads(), 2u);
        }
        // Clears the recorded login completions so the next case starts with none.
        ScreenTestLoginGate::reset();
    }
}

TEST_F(BaseTableScreenTest, HeaderFooterAndTheTraceButtonOfTheCentredView) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<TableScreenTestDataSource>()> make;
        bool trace;
    } cases[] = {
        {"plain list", [] { return std::make_shared<TableScreenTestDataSource>(); }, false},
        {"logistics quick view", [] { return std::make_shared<QDAllTraceDataSource>(); }, true},
        {"a subclass of it", [] { return std::make_shared<TableScreenTraceSubclassDataSource>(); }, false},
    };
    // The three button backgrounds are fetched from the image cache once and compared by the
    // CGImage they wrap.
    const auto traceImage = URLImageResponse::cachedImageForURL("bundle://action_button_trace_bg.png");
    const auto traceHighlighted = URLImageResponse::cachedImageForURL("bundle://action_button_trace_bg_highlighted.png");
    const auto plainImage = URLImageResponse::cachedImageForURL("bundle://action_button_bg.png");
    ASSERT_TRUE(traceImage && traceHighlighted && plainImage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_shared<TableScreenTestScreen>();
        screen->errorHeader = std::make_shared<UIView>(CGRectMake(0, 0, 200, 30));
        screen->errorFooter = std::make_shared<UIView>(CGRectMake(0, 0, 200, 40));
        auto source = c.make();
        screen->setDataSource(source);
        show(screen);
        // A transport failure gives the centred error view, which carries the screen's header and
        // footer views unchanged.
        source->scripted().fail(transportError());
        auto view = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->headerView(), screen->errorHeader);
        EXPECT_EQ(view->footerView(), screen->errorFooter);
        auto button = view->actionButton();
        // The trace backgrounds for the normal and highlighted states appear only for the exact
        // trace data source; every other case keeps the plain background.
        EXPECT_EQ(sameImage(button->backgroundImageForState(UIControlStateNormal), traceImage), c.trace);
        EXPECT_EQ(sameImage(button->backgroundImageForState(UIControlStateHighlighted), traceHighlighted), c.trace);
        EXPECT_EQ(sameImage(button->backgroundImageForState(UIControlStateNormal), plainImage), !c.trace);
        if (c.trace) {
            window->layoutIfNeeded();
            RenderedView shot(*screen->view());
            shot.save("BaseTableScreenTest_traceError");
            // The orange frame of the trace plate at the button's left edge.
            const CGRect b = button->convertRectToView(button->bounds(), screen->view().get());
            // Samples half a point inside the left edge, at the vertical middle.
            const CGPixel edge = shot.at(b.origin.x + 0.5, CGRectGetMidY(b));
            // The red channel must exceed the blue by more than 80 for the frame to count as
            // orange.
            EXPECT_GT(int(edge.r), int(edge.b) + 80) << "orange, not grey";
        }
    }
}

TEST_F(BaseTableScreenTest, WithoutTextsOrPictureStyleZeroGivesNoViewButStillEmptiesTheTable) {
    auto screen = std::make_shared<TableScreenTestScreen>();
    auto source = std::make_shared<TableScreenTestDataSource>();
    // Empty strings are set, so they replace the base texts instead of deferring to them.
    source->errorTitle = "";
    source->errorSubtitle = "";
    source->errorImage = false;
    screen->setDataSource(source);
    show(screen);
    source->scripted().fail(plainError());
    // With no title, subtitle or picture, style 0 makes no view, yet the table is still detached.
    EXPECT_FALSE(screen->errorView());
    EXPECT_TRUE(tableDetached(*screen));

    // A subtitle alone is enough for a view.
    source->errorSubtitle = "只有副标题";
    EXPECT_TRUE(screen->createErrorViewForStyle(0));
}

TEST_F(BaseTableScreenTest, StyleOneIsTheLeftImageViewWithTheTitleHooksAndOtherStylesGiveNone) {
    // Runs once with a data source that answers the pressed image by selector and once with one
    // that does not.
    for (bool answersPressed : {false, true}) {
        SCOPED_TRACE(answersPressed ? "pressed image answered" : "no pressed image");
        auto screen = std::make_shared<TableScreenTestScreen>();
        screen->errorStyle = 1;
        screen->errorTitleFont = UIFont::systemFontOfSize(21);
        screen->errorTitleColor = UIColor::redColor();
        // The 40-point margin must reach the left-image view unchanged.
        screen->errorVozMargin = 40;
        std::shared_ptr<TableScreenTestDataSource> source;
        if (answersPressed) source = std::make_shared<TableScreenPressedDataSource>();
        else source = std::make_shared<TableScreenTestDataSource>();
        screen->setDataSource(source);
        show(screen);
        source->scripted().fail(transportError());
        auto view = std::dynamic_pointer_cast<QDLeftImageErrorView>(screen->errorView());
        ASSERT_TRUE(view);
        EXPECT_TRUE(tableDetached(*screen));
        EXPECT_EQ(view->vozMargin(), 40);
        EXPECT_EQ(view->titleLabel()->text(), "加载失败");
        EXPECT_EQ(view->titleLabel()->font(), screen->errorTitleFont);
        EXPECT_TRUE(view->titleLabel()->textColor()->isEqual(UIColor::redColor()));
        EXPECT_TRUE(view->backgroundColor()->isEqual(screen->tableView()->backgroundColor()));
        auto button = view->leftImageButton();
        ASSERT_TRUE(button);
        // The normal image is the bundled common error picture, the same cached image the centred
        // view shows.
        EXPECT_EQ(button->imageForState(UIControlStateNormal), URLImageResponse::cachedImageForURL("bundle://common_error.png"));
        // Only pressedImageForError supplies the selected image; without it, the selected state
        // has none.
        if (answersPressed)
            EXPECT_EQ(button->imageForState(UIControlStateSelected),
                      std::static_pointer_cast<TableScreenPressedDataSource>(source)->pressed);
        else
            EXPECT_FALSE(button->imageForState(UIControlStateSelected));
        window->layoutIfNeeded();
        if (answersPressed) {
            RenderedView shot(*screen->view());
            shot.save("BaseTableScreenTest_leftImageError");
            // More than 20 non-white pixels in the title's area show that the title was drawn.
            EXPECT_GT(shot.countDiffering(view->titleLabel()->convertRectToView(view->titleLabel()->bounds(),
                                                                                screen->view().get()),
                                          {255, 255, 255, 255}),
                      20);
        }
        // Tapping the left image reloads, just as the centred view's button does.
        ASSERT_TRUE(UITouchInjector::tap(button));  // reload
        EXPECT_EQ(source->scripted().loads(), 2u);

        if (answersPressed) {
            // The defaults: the sheet's big font in black.
            screen->errorTitleFont = nullptr;
            screen->errorTitleColor = nullptr;
            // Builds a fresh style-1 view, so the cleared fields fall back to the base hooks.
            auto plain = std::dynamic_pointer_cast<QDLeftImageErrorView>(screen->createErrorViewForStyle(1));
            const auto big = QDXStyleSheet::globalFont("bigFont");
            EXPECT_EQ(plain->titleLabel()->font()->fontName(), big->fontName());
            EXPECT_EQ(plain->titleLabel()->font()->pointSize(), big->pointSize());
            EXPECT_TRUE(plain->titleLabel()->textColor()->isEqual(UIColor::blackColor()));
        }
    }

    auto [screen, source] = shownScreen();
    // Style 2 gives no view for either the error or the empty case, yet the failed load still
    // detaches the table.
    screen->errorStyle = 2;
    screen->emptyStyle = 2;
    source->emptyTitle = "没有宝贝";
    source->scripted().fail(transportError());
    EXPECT_FALSE(screen->errorView());
    EXPECT_TRUE(tableDetached(*screen));
    EXPECT_FALSE(screen->createEmptyViewForStyle(2));
}

TEST_F(BaseTableScreenTest, TheDefaultEmptyViewHasNoButton) {
    auto screen = std::make_shared<TableScreenTestScreen>();
    auto source = std::make_shared<TableScreenTestDataSource>();
    source->emptyTitle = "没有宝贝";
    screen->setDataSource(source);
    show(screen);
    source->scripted().finish();  // no rows
    // Finishing with no items is an empty result, so the empty view replaces the rows.
    auto view = std::dynamic_pointer_cast<QDErrorView>(screen->emptyView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(tableDetached(*screen));
    EXPECT_EQ(view->titleLabel()->text(), "没有宝贝");
    // The empty view has no button, although actionButtonTitleForEmpty still answers the default
    // reload title.
    EXPECT_FALSE(view->actionButton());
    EXPECT_EQ(screen->actionButtonTitleForEmpty(), "重新加载");
    RenderedView shot(*screen->view());
    shot.save("BaseTableScreenTest_empty");
    // More than 20 non-white pixels where the title sits show that it was drawn.
    EXPECT_GT(shot.countDiffering(view->titleLabel()->convertRectToView(view->titleLabel()->bounds(), screen->view().get()),
                                  {255, 255, 255, 255}),
              20);

    // The compact style shows the title alone (there is no empty picture by default).
    auto left = std::dynamic_pointer_cast<QDLeftImageErrorView>(screen->createEmptyViewForStyle(1));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->titleLabel()->text(), "没有宝贝");
    EXPECT_FALSE(left->leftImageButton());  // no empty picture by default
}

TEST_F(BaseTableScreenTest, EveryDataSourceAnswersTheAppsLoadingAndEmptyTexts) {
    auto [screen, source] = shownScreen();
    // The loading view is an activity label carrying the app's loading text.
    auto label = std::dynamic_pointer_cast<ActivityLabel>(screen->loadingView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "正在加载...");
    // A plain platform ListDataSource gives the same texts as the app's data sources for loading
    // (with or without more), for empty and for errors.
    auto plain = std::make_shared<ListDataSource>();
    EXPECT_EQ(plain->titleForLoading(false), "正在加载...");
    EXPECT_EQ(plain->titleForLoading(true), "正在加载...");
    EXPECT_EQ(plain->titleForEmpty(), "");
    EXPECT_EQ(plain->subtitleForEmpty(), "");
    EXPECT_FALSE(plain->imageForEmpty());
    EXPECT_EQ(plain->titleForError(serviceError("26", "m", "s")), "状态异常");
    EXPECT_EQ(plain->subtitleForError(plainError()), "请检查您的网络是否连接");
}

// ----- reload rules

// The rows stay, and a passing notice over the screen tells that the reload failed: once
// per failure (the screen drawn again tells nothing new), again for the next failure.
TEST_F(BaseTableScreenTest, AFailedReloadOfALoadedListKeepsItsRowsAndSaysSo) {
    auto [screen, source] = shownScreen();
    source->items() = {tableScreenText("一"), tableScreenText("二")};
    source->scripted().finish();
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    // The notice is the shared HUD helper's current HUD. noticeShown checks that it is on this
    // screen's view, visible, and showing the refused-reload text.
    auto notice = [&] { return QDProgressHUDHelper::sharedHUDHelper()->hud(); };
    auto noticeShown = [&, view = screen->view()] {
        auto hud = notice();
        return hud && hud->superview() == view && !hud->isHidden() &&
               hud->labelText() == QDTableViewController::kRefusedReloadNotice;
    };
    EXPECT_FALSE(noticeShown());
    screen->reload();
    // A failed reload over existing rows keeps them and the table's data source, and shows the
    // notice instead of the error view.
    source->scripted().fail(transportError());
    EXPECT_FALSE(screen->errorView());
    EXPECT_FALSE(tableDetached(*screen));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(noticeShown());
    // Kept for an identity check: redrawing must not create another HUD, while a second failure
    // must.
    const auto told = notice();
    screen->invalidateView();
    EXPECT_EQ(notice(), told) << "the same failure is told once";
    screen->reload();
    source->scripted().fail(transportError());
    EXPECT_NE(notice(), told);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(BaseTableScreenTest, ReloadClearsTheOldErrorBeforeLoading) {
    auto [screen, source] = shownScreen();
    source->scripted().fail(transportError());
    ASSERT_TRUE(screen->modelError());
    std::vector<bool> errorAtLoad;
    // Records whether the screen still holds an error at the moment the model starts loading. The
    // single false shows the error was cleared before the load began.
    source->scripted().onLoad = [&, s = screen.get()] { errorAtLoad.push_back(s->modelError() != nullptr); };
    screen->reload();
    EXPECT_EQ(errorAtLoad, std::vector<bool>{false});
    EXPECT_FALSE(screen->errorView());
}

TEST_F(BaseTableScreenTest, ScreensOverServiceModelsDoNotReloadWhenTheyComeBack) {
    // Disappears and reappears without animation; on this path the screen decides whether to
    // reload.
    auto comeBack = [](TableScreenTestScreen& screen) {
        screen.beginAppearanceTransition(false, false);
        screen.endAppearanceTransition();
        screen.beginAppearanceTransition(true, false);
        screen.endAppearanceTransition();
    };
    // An outdated model of another kind is reloaded.
    {
        auto [screen, source] = shownScreen();
        // An outdated ScreenTestModel is reloaded on return, giving a second load.
        source->scripted().outdated = true;
        source->scripted().finish();
        comeBack(*screen);
        EXPECT_EQ(source->scripted().loads(), 2u);
    }
    auto screen = std::make_shared<TableScreenTestScreen>();
    auto source = std::make_shared<TableScreenTestDataSource>();
    auto service = std::make_shared<ScreenTestServiceModel>();
    source->driven = service;
    screen->setDataSource(source);
    show(screen);
    ASSERT_EQ(service->loads, 1);
    service->finish();
    // The service model is outdated once finished, yet coming back makes no second load, and
    // shouldReload answers false.
    ASSERT_TRUE(service->isOutdated());
    comeBack(*screen);
    EXPECT_EQ(service->loads, 1);
    EXPECT_FALSE(screen->shouldReload());
}

// ----- action models

TEST_F(BaseTableScreenTest, ActionModelCallbacksReachTheTableScreensSelectors) {
    auto [screen, source] = shownScreen();
    source->items() = {tableScreenText("购物车")};
    source->scripted().finish();
    auto action = std::make_shared<QDActionModel>();
    action->setActionFinishedSelector("actionFinished");
    // The aliasing constructor shares ownership of the screen while pointing at its ModelDelegate
    // part, so the delegate keeps the screen alive.
    action->addDelegate(std::shared_ptr<ModelDelegate>(screen, static_cast<ModelDelegate*>(screen.get())));
    // didFinishLoad reaches actionFinished by its registered selector name.
    action->didFinishLoad();
    // A failed action load records nothing: it sets no model error and leaves the table attached.
    action->didFailLoadWithError(plainError());
    EXPECT_EQ(screen->actions, std::vector<std::string>{"finished"});
    EXPECT_FALSE(screen->modelError());
    EXPECT_FALSE(tableDetached(*screen));
}

// ----- keyboard

namespace {

class TableScreenKeyboardTest : public BaseTableScreenTest {
protected:
    // The keyboard height posted in every notification. In these tests it covers 200 points of a
    // table whose bottom lies 100 above the screen's.
    static constexpr double kKeyboardHeight = 300;

    std::shared_ptr<TableScreenTestScreen> screen;
    std::shared_ptr<UITextField> field;

    // A screen whose view has the frame given and whose table the frame given in it, with
    // that many rows.
    void showScreen(const CGRect& viewFrame, const CGRect& tableFrame, int rows = 1) {
        screen = std::make_shared<TableScreenTestScreen>();
        auto source = std::make_shared<TableScreenTestDataSource>();
        for (int i = 0; i < rows; ++i) source->items().push_back(tableScreenText("地址" + std::to_string(i)));
        screen->setDataSource(source);
        screen->setAutoresizesForKeyboard(true);
        show(screen);
        source->scripted().finish();
        screen->view()->setFrame(viewFrame);
        screen->tableView()->setFrame(tableFrame);
        field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
        // The field is placed inside the table so that, once it is first responder, it lies within
        // the screen's view.
        screen->tableView()->addSubview(field);
    }
    void post(const char* name) {
        // Only the keyboard's bounds and animation duration are sent, with a nil object.
        Value info = Value::dictionary(
            {{UIKeyboardBoundsUserInfoKey, Value(NSValue::valueWithCGRect(CGRectMake(0, 0, 768, kKeyboardHeight)))},
             {UIKeyboardAnimationDurationUserInfoKey, Value(0.25)}});
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(name, Value(), info);
    }
    CGRect tableFrame() { return screen->tableView()->frame(); }
};

}  // namespace

TEST_F(TableScreenKeyboardTest, TheTableMakesRoomForTheKeyboardAndGrowsBackWhenItsBottomIsTheViews) {
    showScreen(CGRectMake(0, 0, 768, 924), CGRectMake(0, 0, 768, 924));  // 100 above the screen's bottom
    ASSERT_TRUE(field->becomeFirstResponder());
    post(UIKeyboardWillShowNotification);
    // The keyboard covers 300 - 100 = 200 points of the table, so the table's height drops from
    // 924 to 724.
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 924 - (kKeyboardHeight - 100)));
    post(UIKeyboardDidShowNotification);  // nothing more
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 724));
    // Here the will-hide notification restores the full 924.
    post(UIKeyboardWillHideNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 924));
    post(UIKeyboardDidHideNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 924));
}

TEST_F(TableScreenKeyboardTest, TheTableKeepsItsShrunkFrameWhenGrowingWouldMakeItTallerThanTheView) {
    // The view starts at y 100 and is 824 tall, so its bottom again lies 100 above the screen's.
    // The table shrinks by the same 200 points to 624.
    showScreen(CGRectMake(0, 100, 768, 824), CGRectMake(0, 0, 768, 824));
    ASSERT_TRUE(field->becomeFirstResponder());
    post(UIKeyboardWillShowNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 624));
    post(UIKeyboardWillHideNotification);
    // With the view at y 100 and the field still first responder, the will-hide notification
    // leaves the table at 624.
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 624));
}

TEST_F(TableScreenKeyboardTest, TheTableGrowsBackWhenItsInputLetGoOfTheKeyboardBeforeItHid) {
    // The return key of a form's input resigns it, and then the keyboard hides.
    showScreen(CGRectMake(0, 100, 768, 824), CGRectMake(0, 0, 768, 824));
    ASSERT_TRUE(field->becomeFirstResponder());
    post(UIKeyboardWillShowNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 624));
    // Resigning before the hide notifications still lets the table grow back to 824.
    ASSERT_TRUE(field->resignFirstResponder());
    post(UIKeyboardWillHideNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 824)) << "what lay under the keyboard is in reach again";
    post(UIKeyboardDidHideNotification);
    // A second will-hide after did-hide changes nothing, because the 200 points are given back
    // only once.
    post(UIKeyboardWillHideNotification);
    EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 824)) << "given back once";
}

TEST_F(TableScreenKeyboardTest, RowsScrolledForTheInputLieWithinTheTableOnceTheKeyboardHasGone) {
    struct Case {
        const char* name;
        bool resignFirst;  // the input lets go of the keyboard before it hides
    };
    for (const Case& c : {Case{"input still editing", false}, Case{"input resigned first", true}}) {
        SCOPED_TRACE(c.name);
        // Rows a little shorter than the whole table, an input at the foot of the last.
        showScreen(CGRectMake(0, 0, 768, 924), CGRectMake(0, 0, 768, 924), 18);
        screen->tableView()->layoutIfNeeded();
        // With 18 rows, the content is taller than the shrunk 724 points but shorter than the full
        // 924, so scrolling is needed only while the keyboard is up.
        const double contentHeight = screen->tableView()->contentSize().height;
        ASSERT_GT(contentHeight, 724);
        ASSERT_LT(contentHeight, 924);
        // Moves the field to the foot of the content.
        field->setFrame(CGRectMake(10, contentHeight - 30, 200, 30));
        ASSERT_TRUE(field->becomeFirstResponder());
        post(UIKeyboardWillShowNotification);
        // Where the scroll to the input ends: the last row at the foot of the shorter table.
        screen->tableView()->setContentOffset(screen->tableView()->maximumContentOffset());
        // A positive offset proves the table really scrolled.
        ASSERT_GT(screen->tableView()->contentOffset().y, 0);
        if (c.resignFirst) ASSERT_TRUE(field->resignFirstResponder());
        post(UIKeyboardWillHideNotification);
        post(UIKeyboardDidHideNotification);
        EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 924));
        // Once the keyboard has gone, the content fits the 924-point table again, so the offset
        // returns to 0 in both cases.
        EXPECT_EQ(screen->tableView()->contentOffset(), CGPointMake(0, 0)) << "the first rows in sight again";
        field->resignFirstResponder();
        // Removes the screen so the next case starts with a fresh one.
        window->setRootViewController(nullptr);
    }
}

TEST_F(TableScreenKeyboardTest, WithoutAFirstResponderInItsViewTheScreenIgnoresTheKeyboard) {
    showScreen(CGRectMake(0, 0, 768, 924), CGRectMake(0, 0, 768, 924));
    auto elsewhere = std::make_shared<UITextField>(CGRectMake(0, 0, 100, 30));
    window->addSubview(elsewhere);
    // The first responder lies outside the screen's view, so none of the four notifications may
    // change the table's frame.
    ASSERT_TRUE(elsewhere->becomeFirstResponder());
    for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                             UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}) {
        post(name);
        EXPECT_EQ(tableFrame(), CGRectMake(0, 0, 768, 924)) << name;
    }
    elsewhere->removeFromSuperview();
}

// ----- data sources

namespace {

// Stand-ins for the order form's choice row and its cell, under their names, a row
// of the account part without its cell, and a text item of the screens' own.
class QDXCreateOrderSelectItem : public QDTitleTableItem {
    QD_CLASS(QDXCreateOrderSelectItem, QDTitleTableItem)
};
class QDXCreateOrderSelectItemCell : public QDTitleTableViewCell {
    QD_CLASS(QDXCreateOrderSelectItemCell, QDTitleTableViewCell)
};
class QDShareAccountItem : public TableItem {
    QD_CLASS(QDShareAccountItem, TableItem)
};
class DataSourceTestTextItem : public QDTableTextItem {
    QD_CLASS(DataSourceTestTextItem, QDTableTextItem)
};
// An item kind of the test's own with a subclass, for rows that take subclasses.
class DataSourceTestIconItem : public TableItem {
    QD_CLASS(DataSourceTestIconItem, TableItem)
};
class DataSourceTestLargeIconItem : public DataSourceTestIconItem {
    QD_CLASS(DataSourceTestLargeIconItem, DataSourceTestIconItem)
};

}  // namespace

QD_IMPLEMENT_CLASS(QDXCreateOrderSelectItem)
QD_IMPLEMENT_CLASS(QDXCreateOrderSelectItemCell)
QD_IMPLEMENT_CLASS(QDShareAccountItem)
QD_IMPLEMENT_CLASS(DataSourceTestTextItem)
QD_IMPLEMENT_CLASS(DataSourceTestIconItem)
QD_IMPLEMENT_CLASS(DataSourceTestLargeIconItem)

TEST_F(BaseTableScreenTest, DataSourcesMapItemsToCells) {
    auto list = std::make_shared<QDListDataSource>();
    auto sectioned = std::make_shared<QDSectionedDataSource>();
    // Each case gives the cell classes the list and sectioned data sources must choose for one
    // item. The order choice row gets its own cell only from the list source. A text item's
    // subclass falls back to the platform text cell. The load-more row gets
    // LoadingPromptTableViewCell from the list source and TableMoreButtonCell from the sectioned
    // one. An item with no cell of its own gets TableViewCell from both.
    struct Case {
        const char* what;
        std::shared_ptr<NSObject> item;
        Class listCell, sectionedCell;
    } cases[] = {
        {"order choice row", std::make_shared<QDXCreateOrderSelectItem>(), QDXCreateOrderSelectItemCell::staticClass(),
         TableViewCell::staticClass()},
        {"title row", std::make_shared<QDTitleTableItem>(), QDTitleTableViewCell::staticClass(), TableViewCell::staticClass()},
        {"text row", std::make_shared<QDTableTextItem>(), QDTableTextItemCell::staticClass(), TableTextItemCell::staticClass()},
        {"a text row's subclass", std::make_shared<DataSourceTestTextItem>(), TableTextItemCell::staticClass(),
         TableTextItemCell::staticClass()},
        {"caption row", std::make_shared<QDTableCaptionItem>(), QDTableCaptionItemCell::staticClass(),
         QDTableCaptionItemCell::staticClass()},
        {"control row", std::make_shared<QDTableControlItem>(), QDTableControlCell::staticClass(),
         QDTableControlCell::staticClass()},
        {"load-more row", std::make_shared<TableMoreButton>(), LoadingPromptTableViewCell::staticClass(),
         TableMoreButtonCell::staticClass()},
        {"account row without its cell", std::make_shared<QDShareAccountItem>(), TableViewCell::staticClass(),
         TableViewCell::staticClass()},
        {"plain text item", std::make_shared<TableTextItem>(), TableTextItemCell::staticClass(),
         TableTextItemCell::staticClass()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table view argument is null, so the choice rests on the item alone.
        EXPECT_EQ(list->tableViewCellClassForObject(nullptr, c.item), c.listCell);
        EXPECT_EQ(sectioned->tableViewCellClassForObject(nullptr, c.item), c.sectionedCell);
    }

    // A row for a kind and its subclasses, beside an exact one.
    const QDListDataSource::CellMapping rows[] = {
        {"DataSourceTestLargeIconItem", false, "QDTableTextItemCell"},
        {"DataSourceTestIconItem", true, "QDTitleTableViewCell"},
        {"DataSourceTestIconItem", false, "QDTableCaptionItemCell"},
    };
    // The large icon item matches the first row exactly and gets the text item cell.
    EXPECT_EQ(QDListDataSource::mappedCellClassForObject(DataSourceTestLargeIconItem(), rows), QDTableTextItemCell::staticClass());
    // The icon item matches the second row, which accepts subclasses, before it reaches its own
    // exact row, so the first matching row wins.
    EXPECT_EQ(QDListDataSource::mappedCellClassForObject(DataSourceTestIconItem(), rows), QDTitleTableViewCell::staticClass());
    // An item that matches no row gets no class.
    EXPECT_FALSE(QDListDataSource::mappedCellClassForObject(TableItem(), rows));
}

namespace {

// Names from the server, one page at a time ("?page=N").
class PagedNamesModel : public URLRequestModel {
public:
    std::string url;
    std::vector<std::string> names;
    // The number of pages loaded so far; 0 before the first reply.
    int page = 0;

    void loadMore(unsigned policy, bool more) override {
        // A call made while a request is out returns without sending another.
        if (isLoading()) return;
        setIsLoadingMore(more);
        // A more load asks for the page after the last one loaded, and any other load asks for
        // page 1. After one page, a more load sends "?page=2".
        auto request = URLRequest::requestWithURLDelegate(url + "?page=" + std::to_string(more ? page + 1 : 1), requestDelegate());
        // Always goes to the network, bypassing the cache.
        request->setCachePolicy(URLRequestCachePolicyNetwork);
        request->setResponse(URLDataResponse::response());
        request->send();
    }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override {
        const auto& bytes = std::static_pointer_cast<URLDataResponse>(request->response())->data();
        auto json = JSON::parse(std::string(bytes.begin(), bytes.end()));
        // A load that is not a more load starts over, clearing the names and the page count before
        // this reply is added.
        if (!isLoadingMore()) names.clear(), page = 0;
        ++page;
        // Every reply counts as a page, but only a JSON array adds names.
        if (json && json->arrayPtr())
            for (const auto& v : *json->arrayPtr()) names.push_back(v.stringValue());
        // The base call afterwards tells delegates the load has finished, once the names are
        // already updated.
        URLRequestModel::requestDidFinishLoad(request);
    }
};

class PagedNamesDataSource : public QDListDataSource {
public:
    std::shared_ptr<PagedNamesModel> names = std::make_shared<PagedNamesModel>();
    std::shared_ptr<Model> model() override { return names; }
    // Rebuilds the rows from all names so far and ends with the more row, so that row's index
    // equals the number of names.
    void tableViewDidLoadModel(UITableView*) override {
        items().clear();
        for (const auto& n : names->names) items().push_back(QDTableTextItem::itemWithText(n));
        items().push_back(TableMoreButton::itemWithTextSubtitle("更多"));
    }
};

}  // namespace

TEST_F(BaseTableScreenTest, TheLoadMoreRowAsksForTheNextPageAsItAppears) {
    // The second page waits until the first one has been looked at: otherwise both pages
    // can arrive within one turn of the run loop and the first is never seen alone.
    auto secondPage = std::make_shared<TestGate>();
    server.route("GET", "/names", [secondPage](const TestHTTPRequest& r) {
        // Page 1 answers at once, while any other page waits for the gate.
        if (r.queryItem("page") == "1") return TestHTTPResponse::json(R"(["苹果","香蕉"])");
        return TestHTTPResponse::json(R"(["樱桃"])").waitFor(secondPage);
    });
    auto screen = std::make_shared<TableScreenTestScreen>();
    auto source = std::make_shared<PagedNamesDataSource>();
    source->names->url = server.url("/names");
    screen->setDataSource(source);
    show(screen);
    // Waits for the first page: two names, with the more row at index 2.
    ASSERT_TRUE(runUntil([&] { return source->names->page == 1; }));
    window->layoutIfNeeded();
    auto moreCell = screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(2, 0));
    ASSERT_TRUE(std::dynamic_pointer_cast<LoadingPromptTableViewCell>(moreCell));
    RenderedView shot(*screen->view());
    shot.save("BaseTableScreenTest_loadMore");

    // No tap: the row came into view.
    secondPage->open();
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 2 && source->names->page == 2; }));
    // The second request asked for page 2, and its name is appended after the first page's two.
    EXPECT_EQ(server.requests()[1].queryItem("page"), "2");
    EXPECT_EQ(source->names->names, (std::vector<std::string>{"苹果", "香蕉", "樱桃"}));
}
