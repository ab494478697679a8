// The page a web view draws: layout, pictures through the page loader, links and
// forms driven by touches and the keyboard, and pages that are not well formed.
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWebPageControls.h"
#include "Platform/UIKit/UIWebPageView.h"
#include "Platform/UIKit/UIWebView.h"
#include "Support/Renderer/RenderedView.h"
#include "UIKitTestSupport.h"
#include "WebViewTestSupport.h"

namespace {

constexpr const char* kWebPageOrigin = "http://m.example.com";

// Fixture with one 400×600 web view in the test window. A Site the test fills in answers its
// pages, and a Navigation records its delegate calls. The helpers load a page and lay it out,
// register plain pictures, and find runs, boxes and window points in the resulting layout.
class WebPageTest : public UIKitWindowTest {
protected:
    // The page loader is set on the UIWebView class, not on one view. It is installed before the
    // view exists, and the delegate is set before the view joins the window.
    void SetUp() override {
        UIKitWindowTest::SetUp();
        site = std::make_shared<Site>();
        UIWebView::setPageLoader(site);
        nav = std::make_shared<Navigation>();
        web = std::make_shared<UIWebView>(CGRectMake(0, 0, 400, 600));
        web->setDelegate(nav);
        window->addSubview(web);
    }
    // The loader is class-wide, so clearing it keeps this fixture's Site from answering requests
    // made in later tests.
    void TearDown() override {
        UIWebView::setPageLoader(nullptr);
        UIKitWindowTest::TearDown();
    }
    // Loads, picture fetches and form submissions finish through the main run loop, so tests call
    // this after anything that may request a page.
    void run() { NSRunLoop::mainRunLoop()->runUntilIdle(); }

    // Registers the html at the path and then loads it. Running until idle lets the load finish.
    // The layout pass that follows makes layout(), the controls and their frames reflect the new
    // page before the test reads them.
    void load(const std::string& path, const std::string& html) {
        site->page(kWebPageOrigin + path, html);
        web->loadRequest(UIWebViewRequest(kWebPageOrigin + path));
        run();
        window->layoutIfNeeded();
    }
    // A plain picture of one colour, as the site answers it.
    void picture(const std::string& path, CGSize size, CGColor colour) {
        auto context = CGContext::createBitmap(size, 1, true);
        context->setFillColor(colour);
        context->fillRect(CGRectMake(0, 0, size.width, size.height));
        auto png = CGImageEncodePNG(*context->makeImage());
        // ASSERT_TRUE inside a void helper only returns from the helper, so on failure the calling
        // test carries on with the picture unregistered.
        ASSERT_TRUE(png);
        UIWebViewResponse r;
        r.body = *png;
        // The response goes straight into the pages map, with the PNG bytes as its body instead of
        // html.
        site->pages[kWebPageOrigin + path] = r;
    }
    const UIWebPageLayout& layout() const { return web->pageView()->layout(); }
    // Returns the first run whose text matches exactly, or null. A text split over several runs
    // matches none of them.
    const UIWebPageTextRun* runWithText(const std::string& text) const {
        for (auto& run : layout().runs)
            if (run.text == text) return &run;
        return nullptr;
    }
    // Copies of the boxes of one kind, kept in layout order, so an index follows the order of the
    // elements in the html.
    std::vector<UIWebPageBox> boxes(UIWebPageBox::Kind kind) const {
        std::vector<UIWebPageBox> out;
        for (auto& box : layout().boxes)
            if (box.kind == kind) out.push_back(box);
        return out;
    }
    // Touches are injected in window coordinates, so the centre of a rect in page coordinates is
    // converted through the page view.
    CGPoint inWindow(CGRect pageRect) const {
        return web->pageView()->convertPointToView(CGPointMake(CGRectGetMidX(pageRect), CGRectGetMidY(pageRect)),
                                                   window.get());
    }
    // The request body's bytes as a string, so form encodings can be compared as text.
    std::string body(const UIWebViewRequest& r) const { return std::string(r.body.begin(), r.body.end()); }

    // Besides answering requests, site records each one in asked; tests read the last entry to see
    // what a form sent.
    std::shared_ptr<Site> site;
    std::shared_ptr<Navigation> nav;
    std::shared_ptr<UIWebView> web;
};

}  // namespace

// One page holds head content, a heading, styled text, three pictures, a form and a link. The test
// checks what is laid out, fetched, sized and drawn, including the relayout when the view narrows.
TEST_F(WebPageTest, DrawsTextPicturesAndFieldsAndSizesTheDocument) {
    picture("/pic/red.png", {40, 30}, CGColor::rgba(1, 0, 0));
    picture("/pic/blue.png", {80, 40}, CGColor::rgba(0, 0, 1));
    load("/item.htm",
         "<html><head><title>T</title><style>p { color: red }</style><script>var x = '<p>hidden</p>';</script></head>"
         "<body><h1>Shop</h1><p style=\"color:#ff0000\">Red words</p>"
         "<img src=\"/pic/red.png\"><img src=\"/pic/missing.png\" width=\"50\" height=\"40\">"
         "<img src=\"pic/blue.png\" width=\"400\">"
         "<form action=\"/login\" method=\"post\"><input name=\"user\" placeholder=\"name\">"
         "<input type=\"submit\" value=\"Go\"></form><hr><a href=\"/next.htm\">Next &amp; last</a></body></html>");

    // Nothing of the head or the script is shown; texts and links are laid out.
    for (auto& run : layout().runs) {
        // The script's string contains a p element and the style sheet contains "color". Neither
        // may leak into any text run.
        EXPECT_EQ(run.text.find("hidden"), std::string::npos);
        EXPECT_EQ(run.text.find("color"), std::string::npos);
    }
    ASSERT_TRUE(runWithText("Shop"));
    ASSERT_TRUE(runWithText("Red words"));
    ASSERT_TRUE(runWithText("Next & last"));
    // Link text is laid out underlined, and the entity in it is decoded to a plain ampersand.
    EXPECT_TRUE(runWithText("Next & last")->underline);
    ASSERT_EQ(layout().links.size(), 1u);
    EXPECT_EQ(layout().links[0].href, "/next.htm");

    // Pictures: natural size, the sizes given (a failed one keeps its box), scaled to the line.
    auto pictures = boxes(UIWebPageBox::Picture);
    // The order follows the html: red.png at its natural size, missing.png at its given size, then
    // blue.png.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].frame.size, CGSizeMake(40, 30));
    EXPECT_EQ(pictures[1].frame.size, CGSizeMake(50, 40));
    // Worked case: blue.png is 80×40, so a width of 400 gives 400×200. The line is only 400 − 2×8
    // = 384 wide, so the picture scales to 384×192.
    EXPECT_EQ(pictures[2].frame.size, CGSizeMake(384, 192)) << "400 wide at 2:1, fitted between the 8-point margins";
    // missing.png is still requested although the site has no entry for it. The relative
    // pic/blue.png resolves against /item.htm.
    EXPECT_EQ(site->asked.size(), 4u) << "the page and its three pictures";

    // The page's size is the document's and the scroll view's content.
    EXPECT_EQ(web->documentSize().width, 400);
    // The document takes the view's width and the layout's full height.
    EXPECT_EQ(web->documentSize().height, layout().height);
    EXPECT_GT(layout().height, pictures[2].frame.origin.y + 192);
    EXPECT_EQ(web->scrollView()->contentSize(), web->documentSize());
    // document.height is answered as a whole number in decimal.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.height"),
              std::to_string(static_cast<long long>(layout().height)));

    auto fields = web->pageView()->textFields();
    auto buttons = web->pageView()->buttons();
    ASSERT_EQ(fields.size(), 1u);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(fields[0]->placeholder(), "name");
    EXPECT_EQ(buttons[0]->titleForState(UIControlStateNormal), "Go");

    web->setFrame(CGRectMake(0, 0, 300, 600));  // a wider page would not fit: everything shrinks to the new line
    window->layoutIfNeeded();
    // At 300 wide the line is 300 − 16 = 284, so the 2:1 picture becomes 284×142.
    EXPECT_EQ(boxes(UIWebPageBox::Picture)[2].frame.size, CGSizeMake(284, 142));
    EXPECT_EQ(web->documentSize().width, 300);
    // Back to 400, so the frames saved in pictures and fields match the page that is drawn next.
    web->setFrame(CGRectMake(0, 0, 400, 600));
    window->layoutIfNeeded();

    RenderedView shot(*web);
    shot.save("WebPageTest_page");
    const CGPixel white{255, 255, 255, 255};
    EXPECT_GT(shot.countDiffering(runWithText("Shop")->frame, white), 20) << "the heading is drawn";
    CGRect red = runWithText("Red words")->frame;
    int area = int(red.size.width * red.size.height);
    // countDiffering with a tolerance of 120 counts the pixels far from red. The area minus that
    // count is the number close to red, and it must be more than 10.
    EXPECT_GT(area - shot.countDiffering(red, {255, 0, 0, 255}, 120), 10) << "the words are drawn red";
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(pictures[0].frame), CGRectGetMidY(pictures[0].frame)), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(pictures[1].frame), CGRectGetMidY(pictures[1].frame)), {237, 237, 237, 255}))
        << "the picture that failed keeps a placeholder";
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(pictures[2].frame), CGRectGetMidY(pictures[2].frame)), {0, 0, 255, 255}));
    CGRect field = fields[0]->frame();
    // A drawn border differs from white all along the field's edges, so there are more differing
    // pixels than the field is wide.
    EXPECT_GT(shot.countDiffering(field, white), int(field.size.width)) << "the field's border";
    EXPECT_GT(shot.countDiffering(buttons[0]->frame(), white), 20) << "the button";
}

// The page is taller than the view and has a relative link whose text is part bold, a script:
// link, and lots of filler. Drags and taps then show when the delegate is asked and when the view
// navigates.
TEST_F(WebPageTest, ATapOnALinkAsksTheDelegateAndFollowsIt) {
    // next.htm is resolved against /shop/a.htm, so the target is registered under /shop/.
    site->page(std::string(kWebPageOrigin) + "/shop/next.htm", "<p>next</p>");
    std::string lines;
    // Sixty paragraphs plus a 2000px div make the document far taller than the 600-point view.
    for (int i = 0; i < 60; ++i) lines += "<p>line " + std::to_string(i) + "</p>";
    load("/shop/a.htm", "<p>Go to <a href=\"next.htm\"><b>the next</b> page</a> or stay. "
                        "<a href=\"script://refused\">Refused</a></p>"
                        "<div style=\"height:2000px\"></div>" +
                            std::string(60, '\n') + std::string("<p>") + std::string(400, 'x') + "</p>" + lines);
    ASSERT_EQ(layout().links.size(), 3u) << "the bold words and the rest are one link";
    // Cleared so that only events caused by the gestures below are compared.
    nav->events.clear();

    // The page is taller than the view: a drag scrolls it.
    ASSERT_GT(web->documentSize().height, 1000);
    UITouchInjector::drag(window, CGPointMake(200, 500), CGPointMake(200, 300));
    advance(3);
    EXPECT_GT(web->scrollView()->contentOffset().y, 100);
    // Back to the top, so the link frames converted below fall inside the visible view.
    web->scrollView()->setContentOffset({0, 0});

    // A drag over a link follows nothing.
    UITouchInjector::drag(window, inWindow(layout().links[1].frame), CGPointMake(200, 500));
    run();
    // A drag that starts on a link neither asks the delegate nor loads anything.
    EXPECT_TRUE(nav->events.empty());

    UITouchInjector::tapAt(window, inWindow(layout().links[2].frame));
    run();
    // The delegate is asked with 0 and the URL. No start follows, and the request is unchanged, so
    // the view stays on the current page.
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 0 script://refused"}));
    EXPECT_EQ(web->request()->url, std::string(kWebPageOrigin) + "/shop/a.htm");

    nav->events.clear();
    UITouchInjector::tapAt(window, inWindow(layout().links[0].frame));
    run();
    // The relative href reaches the delegate fully resolved. Start and finish follow as the new
    // page loads.
    EXPECT_EQ(nav->events, (std::vector<std::string>{"should 0 http://m.example.com/shop/next.htm", "start", "finish"}));
    EXPECT_EQ(web->pageHTML(), "<p>next</p>");

    // A tap beside any link does nothing.
    nav->events.clear();
    UITouchInjector::tapAt(window, CGPointMake(390, 5));
    run();
    EXPECT_TRUE(nav->events.empty());
}

// A login form with hidden, text, password and checkbox inputs and two submit buttons is followed
// by a GET search form. Typed text goes into the fields, and the button pressed decides what is
// sent and where.
TEST_F(WebPageTest, TypedFieldsGoWithTheFormTheSubmitButtonSends) {
    const std::string authorise =
        "<h1>授权</h1><form method=\"post\" action=\"/oauth/authorize\">"
        "<input type=\"hidden\" name=\"oauth_token\" value=\"t&amp;1\">"
        "<input name=\"username\" placeholder=\"账户名\"><input type=\"password\" name=\"password\" placeholder=\"密码\">"
        "<input type=\"checkbox\" name=\"remember\" checked><input type=\"checkbox\" name=\"spam\">"
        "<input type=\"submit\" name=\"go\" value=\"授权\"><input type=\"submit\" name=\"other\" value=\"另一个\"></form>"
        "<form action=\"search\"><input name=\"q\" value=\"dress\"><button>搜 索</button></form>";
    site->page(std::string(kWebPageOrigin) + "/oauth/authorize", "<p>ok</p>");
    // The search form's action "search" resolves against /o/login.htm, and the space typed later
    // is sent as %20.
    site->page(std::string(kWebPageOrigin) + "/o/search?q=dress%20red", "<p>found</p>");
    load("/o/login.htm", authorise);
    auto fields = web->pageView()->textFields();
    auto buttons = web->pageView()->buttons();
    // The three fields are username, password and q. The three buttons are the two submit inputs
    // and the button element, whose title is its text.
    ASSERT_EQ(fields.size(), 3u);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_FALSE(fields[0]->isSecureTextEntry());
    EXPECT_TRUE(fields[1]->isSecureTextEntry());
    EXPECT_EQ(buttons[2]->titleForState(UIControlStateNormal), "搜 索");
    RenderedView(*web).save("WebPageTest_form");

    // Tapping makes the field first responder, so the shared keyboard types into it.
    ASSERT_TRUE(UITouchInjector::tap(fields[0]));
    EXPECT_TRUE(UIKeyboard::sharedKeyboard()->typeText("alice"));
    ASSERT_TRUE(UITouchInjector::tap(fields[1]));
    EXPECT_TRUE(UIKeyboard::sharedKeyboard()->typeText("s3 cret"));
    nav->events.clear();
    ASSERT_TRUE(UITouchInjector::tap(buttons[0]));
    run();
    // A form submission asks the delegate with 1, where a link tap gives 0.
    EXPECT_EQ(nav->events.front(), "should 1 http://m.example.com/oauth/authorize");
    const UIWebViewRequest& sent = site->asked.back();
    EXPECT_EQ(sent.method, "POST");
    // Worked case: the hidden value t&amp;1 decodes to t&1 and is sent as t%261, and "s3 cret"
    // becomes s3%20cret. The checked box with no value sends on, while the unchecked spam box is
    // left out. Only the pressed button's name and UTF-8 percent-encoded value are sent, not the
    // other submit's.
    EXPECT_EQ(body(sent), "oauth_token=t%261&username=alice&password=s3%20cret&remember=on&go=%E6%8E%88%E6%9D%83");
    EXPECT_EQ(web->pageHTML(), "<p>ok</p>");

    // A GET form without a method: the fields become the query of the action, resolved.
    web->goBack();
    run();
    window->layoutIfNeeded();
    // After going back, the fields are fetched again instead of reusing pointers from the page
    // that was left.
    fields = web->pageView()->textFields();
    ASSERT_EQ(fields.size(), 3u);
    ASSERT_TRUE(UITouchInjector::tap(fields[2]));
    // The text is appended to the field's value "dress", giving "dress red" and the query
    // q=dress%20red.
    UIKeyboard::sharedKeyboard()->typeText(" red");
    ASSERT_TRUE(UITouchInjector::tap(web->pageView()->buttons()[2]));
    run();
    EXPECT_EQ(site->asked.back().method, "GET");
    EXPECT_EQ(site->asked.back().url, std::string(kWebPageOrigin) + "/o/search?q=dress%20red");
}

// A disabled text field is shown but cannot be edited. Disabled controls of every kind shown here
// are left out of the body.
TEST_F(WebPageTest, DisabledControlsTakeNoInputAndAreNotSent) {
    const std::string page =
        "<form method=\"post\" action=\"/o/send\">"
        "<input name=\"shown\" value=\"a\"><input name=\"fixed\" value=\"b\" disabled>"
        "<input type=\"hidden\" name=\"gone\" value=\"c\" disabled>"
        "<input type=\"checkbox\" name=\"box\" checked disabled><textarea name=\"note\" disabled>d</textarea>"
        "<input type=\"submit\" name=\"go\" value=\"发送\"></form>";
    site->page(std::string(kWebPageOrigin) + "/o/send", "<p>ok</p>");
    load("/o/form.htm", page);
    auto fields = web->pageView()->textFields();
    // The hidden input is not a text field, so only shown and fixed are counted.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0]->isEnabled());
    EXPECT_FALSE(fields[1]->isEnabled());
    ASSERT_TRUE(UITouchInjector::tap(fields[1]));
    EXPECT_FALSE(fields[1]->isFirstResponder()) << "a disabled field does not edit";
    ASSERT_TRUE(UITouchInjector::tap(web->pageView()->buttons()[0]));
    run();
    // Only shown and the submit button remain. fixed, gone, box and note are all disabled.
    EXPECT_EQ(body(site->asked.back()), "shown=a&go=%E5%8F%91%E9%80%81");
}

// A type written in capitals or with blanks around it makes the control the layout boxed.
TEST_F(WebPageTest, AnInputsTypeReadsTheSameForItsBoxAndItsControl) {
    // The types " CheckBox " and "Submit " are read with case and surrounding blanks ignored, both
    // by the layout and by the control built for each box.
    load("/o/typed.htm",
         "<form action=\"/o/send\"><input type=\" CheckBox \" name=\"box\" checked>"
         "<input type=\"Submit \" name=\"go\" value=\"go\"></form>");
    ASSERT_EQ(boxes(UIWebPageBox::CheckBox).size(), 1u);
    ASSERT_EQ(boxes(UIWebPageBox::Button).size(), 1u);
    auto toggles = web->pageView()->controls<UIWebPageCheckBox>();
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_TRUE(toggles[0]->isChecked());
    // Neither input falls back to a text field.
    EXPECT_TRUE(web->pageView()->textFields().empty());
    site->page(std::string(kWebPageOrigin) + "/o/send?box=on&go=go", "<p>ok</p>");
    ASSERT_TRUE(UITouchInjector::tap(web->pageView()->buttons()[0]));
    run();
    // With no method the form is sent as GET with its fields as the query. The checked box without
    // a value sends on.
    EXPECT_EQ(site->asked.back().url, std::string(kWebPageOrigin) + "/o/send?box=on&go=go");
}

// Each malformed page is loaded in turn into the same view. Each must finish loading, show the
// listed runs, have a height above zero, and keep every run inside the right margin.
TEST_F(WebPageTest, PagesThatAreNotWellFormedLoadAndShowWhatTheyCan) {
    std::string deep;
    // 20000 unclosed div and span pairs leave 40000 elements open around the final text.
    for (int i = 0; i < 20000; ++i) deep += "<div><span>";
    deep += "deep";
    struct Case {
        const char* name;
        std::string html;
        std::vector<std::string> texts;  // runs expected
    };
    // texts lists runs that must appear; other runs may appear too. Numeric references decode,
    // while an unknown name and an out-of-range code point are kept as written. An unterminated
    // comment or script swallows the rest of the page. A bracket that starts no tag stays text.
    const std::vector<Case> cases = {
        {"unclosed", "<div><p>one<p>two<ul><li>a<li>b</div><b>bold", {"one", "two", "a", "b", "bold"}},
        {"stray ends and entities", "</p></div>x &lt;y&gt; &#x4E2D;&#25991; &bogus; &#xFFFFFFFF;</b>",
         {"x <y> 中文 &bogus; &#xFFFFFFFF;"}},
        {"huge attribute", "<p title=\"" + std::string(1 << 20, 'a') + "\">after</p><img src=\"" + std::string(1 << 16, '/') +
                               "\" width=99999999 height=-4>",
         {"after"}},
        {"unterminated", "<p>text<!-- comment without end <p>gone", {"text"}},
        {"open tag at the end", "<p>text</p><a href=\"x", {"text"}},
        {"deep nesting", deep, {"deep"}},
        {"a lone bracket", "a < b <3 <", {"a < b <3 <"}},
        {"unclosed script", "<p>seen</p><script>document.write('<p>never')", {"seen"}},
        {"word wider than the line", std::string(300, 'w'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nav->events.clear();
        // Every case uses the same path; load registers the new html there before requesting it.
        load("/bad.htm", c.html);
        // The last delegate event is finish, so the load completed despite the errors.
        EXPECT_EQ(nav->events.back(), "finish");
        std::vector<std::string> texts;
        for (auto& run : layout().runs) texts.push_back(run.text);
        for (auto& t : c.texts) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        EXPECT_GT(layout().height, 0);
        // 400 − 8 is the right edge of the line; the 0.01 allows for rounding in frame arithmetic.
        for (auto& run : layout().runs) EXPECT_LE(run.frame.origin.x + run.frame.size.width, 400 - 8 + 0.01) << run.text;
    }
    // The list items of the first page come with their markers.
    load("/list.htm", "<ol><li>a<li>b</ol><ul><li></ul>");
    // Ordered items are numbered from 1 and unordered ones get a bullet, even when the item is
    // empty.
    std::vector<std::string> texts;
    for (auto& run : layout().runs) texts.push_back(run.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.", "a", "2.", "b", "•"}));
}

// Alignment comes from align attributes, the center element and text-align. Colour comes from
// style colours in hex, rgb() and names, and from font's color attribute.
TEST_F(WebPageTest, AlignmentAndColourComeFromAttributesAndStyles) {
    load("/align.htm",
         "<p align=center>mid</p><div style=\"color: #00F; text-align: right\">end <font color=green>leaf</font></div>"
         "<center><span style='color:rgb(255,0,0)'>c</span></center><p align=bogus style=\"color:nonsense\">left</p>");
    // Lines run between the 8-point margins of the 400-wide view.
    const double left = 8, right = 392;
    auto mid = runWithText("mid"), end = runWithText("end "), leaf = runWithText("leaf"), c = runWithText("c"),
         plain = runWithText("left");
    ASSERT_TRUE(mid && end && leaf && c && plain);
    // Centred text has its midpoint at (8 + 392) / 2 = 200.
    EXPECT_DOUBLE_EQ(CGRectGetMidX(mid->frame), (left + right) / 2);
    // The font element's run inherits the div's right alignment, so its right edge sits at 392.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(leaf->frame), right);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(c->frame), (left + right) / 2);
    EXPECT_EQ(plain->frame.origin.x, left);
    EXPECT_EQ(end->color, CGColor::rgba(0, 0, 1));
    // The named colour green is 0, 0.5, 0, not full-intensity green.
    EXPECT_EQ(leaf->color, CGColor::rgba(0, 0.5, 0));
    EXPECT_EQ(c->color, CGColor::rgba(1, 0, 0));
    // An unknown align value and a colour that cannot be parsed fall back to left alignment and
    // black.
    EXPECT_EQ(plain->color, CGColor::rgba(0, 0, 0));
}

namespace {

// A node tree written out: tags with their children in brackets, texts quoted.
std::string webPageOutline(const UIWebPageDocument& document, size_t index = 0) {
    // Walks the children of node index recursively, starting at node 0. Texts are written in
    // single quotes, a tag with children has them in brackets, a tag without children shows its
    // bare name, and siblings are separated by spaces.
    std::string out;
    for (size_t child : document.node(index).children) {
        const UIWebPageNode& node = document.node(child);
        if (!out.empty()) out += ' ';
        if (node.isText()) out += "'" + node.text + "'";
        else out += node.tag + (node.children.empty() ? "" : "(" + webPageOutline(document, child) + ")");
    }
    return out;
}

}  // namespace

// Each snippet's outline shows the end tags the parser implies. A p is closed by the next p or a
// block, li and td by their siblings, and i by the closing b that encloses it. Title, style and
// comment content yield no nodes.
TEST(WebPageDocument, ReadsTagsAsBrowsersCloseThem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<p>a<p>b", "p('a') p('b')"},
        {"<ul><li>a<li>b</ul>c", "ul(li('a') li('b')) 'c'"},
        {"<table><tr><td>1<td>2<tr><th>3</table>", "table(tr(td('1') td('2')) tr(th('3')))"},
        {"<div><p>x</div>y", "div(p('x')) 'y'"},
        {"<p>x<div>y</div>", "p('x') div('y')"},
        {"<b><i>x</b>y</i>", "b(i('x')) 'y'"},
        {"a<br>b</br>c<hr/>d", "'a' br 'b' br 'c' hr 'd'"},
        {"<HTML><Head><TITLE>t</TITLE><style>p{}</style></head><BODY>x<!-- <p>c --></BODY>",
         "html(head body('x'))"},
        {"<p title='a>b'>x</p><p a=1 b = \"2\" c>y", "p('x') p('y')"},
    };
    // Structured bindings unpack each pair; the html is streamed on failure so the case can be
    // identified.
    for (const auto& [html, outline] : cases) EXPECT_EQ(webPageOutline(UIWebPageDocument::parse(html)), outline) << html;

    // Attribute names are matched case-insensitively and values are entity-decoded; single, double
    // and missing quotes are all read.
    auto document = UIWebPageDocument::parse("<input Value=\"a&amp;b &#x4E2D;\" disabled name=n NAME=m type='text'>");
    // Node 0 is the root, so the lone input is node 1.
    const UIWebPageNode& input = document.node(1);
    EXPECT_EQ(*input.attribute("value"), "a&b 中");
    // An attribute written without a value reads as an empty string. An attribute that is absent
    // reads as null.
    EXPECT_EQ(*input.attribute("disabled"), "");
    EXPECT_EQ(*input.attribute("name"), "n") << "the first of a repeated attribute holds";
    EXPECT_EQ(input.attribute("style"), nullptr);

    // Every prefix of a page reads and lays out, its nodes after their parents.
    const std::string page =
        "<html><head><title>收银台</title></head><body><h1>收银台</h1><ul><li>新款风衣 ¥78.00</li></ul>"
        "<p align=center>应付 <font color=#f60>¥78.00</font></p><form method=\"post\" action=\"/w/pay_submit.do\">"
        "<input type=\"hidden\" name=\"trade_nos\" value=\"1,2\"><input type=\"submit\" value=\"确认付款\"></form>"
        "<a href=\"/x\"><img src=\"/p.png\" width=\"310\"></a></body></html>";
    // Every length from 0 to the whole page is parsed, so prefixes end mid-tag, mid-attribute and
    // inside multi-byte UTF-8 characters.
    for (size_t n = 0; n <= page.size(); ++n) {
        auto prefix = UIWebPageDocument::parse(std::string_view(page).substr(0, n));
        // Each node's parent index is smaller than its own, so nodes are stored after their
        // parents.
        for (size_t i = 1; i < prefix.nodes().size(); ++i) ASSERT_LT(prefix.node(i).parent, i) << n;
        // Each prefix is also laid out 320 wide, and no run may pass that width beyond a 0.01
        // rounding allowance.
        auto layout = UIWebPageLayout::layOut(prefix, 320, nullptr);
        for (auto& run : layout.runs) ASSERT_LE(run.frame.origin.x + run.frame.size.width, 320.01) << n;
    }
}

// A size set with setDocumentSize survives later loads and also sets the scroll view's content
// height.
TEST_F(WebPageTest, ADocumentSizeSetByHandHoldsOverTheLayout) {
    load("/a.htm", "<p>short</p>");
    EXPECT_GT(web->documentSize().height, 0);
    web->setDocumentSize({320, 800});
    load("/b.htm", "<p>another</p>");
    EXPECT_EQ(web->documentSize(), CGSizeMake(320, 800));
    EXPECT_EQ(web->scrollView()->contentSize().height, 800);
    // An empty page shows nothing.
    auto plain = std::make_shared<UIWebView>(CGRectMake(0, 0, 200, 100));
    window->addSubview(plain);
    // Loads an empty html string with an empty base URL into a second view of 200×100.
    plain->loadHTMLStringBaseURL("", "");
    run();
    window->layoutIfNeeded();
    // The width follows the view and the height is zero.
    EXPECT_EQ(plain->documentSize(), CGSizeMake(200, 0));
    EXPECT_TRUE(plain->pageView()->layout().runs.empty());
}

// An order form with a text area, checkboxes, radio groups and selects. A second form has its own
// radio group named ship.
TEST_F(WebPageTest, TextAreasBoxesRadiosAndSelectsAreFilledInAndSent) {
    load("/order.htm",
         "<h3>下单</h3><form method=\"post\" action=\"/order\">"
         "<textarea name=\"note\" rows=\"3\">\nHello &amp; <b>hi</b></textarea><br>"
         "<input type=\"checkbox\" name=\"gift\" checked> gift <input type=\"checkbox\" name=\"wrap\" value=\"yes\"> wrap<br>"
         "<input type=\"radio\" name=\"ship\" value=\"air\" checked>air <input type=\"radio\" name=\"ship\" value=\"sea\" checked>sea "
         "<input type=\"radio\" name=\"ship\" value=\"road\">road <input type=\"radio\" name=\"pay\" value=\"card\">card<br>"
         "<select name=\"size\"><option>S<option value=\"m\" selected>Medium<option value=\"l\">Large</select>"
         "<select name=\"colour\"><option disabled>pick one<optgroup label=\"warm\"><option value=\"red\">红"
         "<option label=\"Orange\" value=\"orange\">橙</optgroup></select><select name=\"none\"></select><br>"
         "<input type=\"submit\" name=\"go\" value=\"提交订单\"></form>"
         "<form><input type=\"radio\" name=\"ship\" value=\"other form\" checked></form>");
    site->page(std::string(kWebPageOrigin) + "/order", "<p>ok</p>");
    // controls<T> returns the page's controls of that type in page order. The 7 toggles are the 2
    // checkboxes and all 5 radio buttons, including the second form's.
    auto areas = web->pageView()->controls<UITextView>();
    auto toggles = web->pageView()->controls<UIWebPageCheckBox>();
    auto selects = web->pageView()->controls<UIWebPageSelect>();
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_EQ(toggles.size(), 7u);
    ASSERT_EQ(selects.size(), 3u);
    // The entity is decoded, the inner b tags stay as text, and the leading line break is dropped.
    EXPECT_EQ(areas[0]->text(), "Hello & <b>hi</b>") << "a text area's text as written, its first line break dropped";
    // rows=3 gives three line heights plus the inset above and below.
    EXPECT_EQ(areas[0]->frame().size.height, 3 * UIWebPageLayout::kTextAreaLineHeight + 2 * UIWebPageLayout::kTextAreaInset);
    EXPECT_EQ(boxes(UIWebPageBox::RadioButton).size(), 5u);
    std::vector<bool> checked;
    for (auto& t : toggles) checked.push_back(t->isChecked());
    // In order: gift, wrap, air, sea, road, card and the other form's ship. air is off because
    // sea, marked later in the same group, wins.
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, true, false, false, true}))
        << "of the two marked checked in a group the last is on; another form's group is its own";
    EXPECT_EQ(selects[0]->selectedOption()->value, "m");
    // The disabled "pick one" is skipped, so the first choosable option is red inside the
    // optgroup.
    EXPECT_EQ(selects[1]->selectedOption()->value, "red") << "the first option that can be chosen";
    EXPECT_EQ(selects[2]->selectedOption(), nullptr);
    for (auto& select : selects) EXPECT_LE(CGRectGetMaxX(select->frame()), 400 - 8);

    RenderedView shot(*web);
    shot.save("WebPageTest_controls");
    const CGPixel white{255, 255, 255, 255}, mark{51, 102, 217, 255};
    // Counts the pixels within 30 of the mark colour, as the area minus those that differ.
    auto marked = [&](const std::shared_ptr<UIView>& v) {  // pixels in the mark's colour
        return int(v->frame().size.width * v->frame().size.height) - shot.countDiffering(v->frame(), mark, 30);
    };
    EXPECT_GT(marked(toggles[0]), 150) << "a checked box is filled";
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(toggles[1]->frame()), CGRectGetMidY(toggles[1]->frame())), white))
        << "an unchecked box is empty";
    EXPECT_LT(marked(toggles[1]), 10);
    EXPECT_GT(shot.countDiffering(toggles[1]->frame(), white), 20) << "but drawn";
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(toggles[3]->frame()), CGRectGetMidY(toggles[3]->frame())), mark, 12))
        << "the radio button that is on has its dot";
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(toggles[2]->frame()), CGRectGetMidY(toggles[2]->frame())), white));
    CGRect label = selects[0]->frame();
    // The select's width minus kSelectRoom, inset by 4, leaves only the area where the chosen
    // label is drawn.
    label.size.width -= UIWebPageLayout::kSelectRoom;
    EXPECT_GT(shot.countDiffering(CGRectInset(label, 4, 4), {247, 247, 247, 255}), 20) << "the chosen option's label";
    EXPECT_GT(shot.countDiffering(areas[0]->frame(), white), 40) << "the text area's border and text";

    // Typing into the text area; taps on boxes and radio buttons.
    ASSERT_TRUE(UITouchInjector::tap(areas[0]));
    auto* keyboard = UIKeyboard::sharedKeyboard().get();
    EXPECT_TRUE(keyboard->typeText(" there"));
    EXPECT_TRUE(keyboard->pressReturnKey());
    EXPECT_TRUE(keyboard->typeText("二"));
    // asked still holds only the order page, so the return key did not submit the form.
    EXPECT_TRUE(site->asked.size() == 1) << "the return key in a text area is a line break";
    // Tap 0 turns gift off and tap 1 turns wrap on. Tap 4 turns road on and sea off, tapping road
    // again leaves it on, and tap 5 turns card on.
    for (int i : {0, 1, 4, 4, 5}) ASSERT_TRUE(UITouchInjector::tap(toggles[size_t(i)]));
    checked.clear();
    for (auto& t : toggles) checked.push_back(t->isChecked());
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false, false, true, true, true}))
        << "boxes toggle; a radio button turns the rest of its group off and stays on when tapped again";

    // A select offers the options that can be chosen in a list, the chosen one ticked;
    // the row tapped is chosen.
    struct Choice {
        size_t select;
        std::vector<std::string> rows;
        int64_t ticked, tap;
    };
    // ticked and tap are indices into the rows, with -1 for the empty select. In select 1 the
    // disabled row is absent, Orange comes from the label attribute, and red is ticked as the
    // current choice.
    for (const Choice& c : std::vector<Choice>{{0, {"S", "Medium", "Large"}, 1, 2}, {1, {"红", "Orange"}, 0, 1}, {2, {}, -1, -1}}) {
        SCOPED_TRACE(c.select);
        ASSERT_TRUE(UITouchInjector::tap(selects[c.select]));
        auto list = selects[c.select]->optionList();
        if (c.rows.empty()) {
            EXPECT_EQ(list, nullptr) << "nothing to choose: no list";
            continue;
        }
        ASSERT_TRUE(list);
        auto table = list->tableView();
        std::vector<std::string> rows;
        for (int64_t r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(r, 0));
            ASSERT_TRUE(cell);
            rows.push_back(cell->textLabel()->text());
            EXPECT_EQ(cell->accessoryType() == UITableViewCellAccessoryCheckmark, r == c.ticked) << r;
        }
        EXPECT_EQ(rows, c.rows);
        if (c.select == 0) RenderedView(*window).save("WebPageTest_select_list");
        // Taps the cell for row tap in the list's table, then checks that the popover is gone.
        ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(c.tap, 0))));
        advance(1);
        EXPECT_EQ(selects[c.select]->popover(), nullptr);
    }
    EXPECT_EQ(selects[0]->selectedOption()->label, "Large");

    RenderedView(*web).save("WebPageTest_controls_filled");
    nav->events.clear();
    ASSERT_TRUE(UITouchInjector::tap(web->pageView()->buttons()[0]));
    run();
    EXPECT_EQ(nav->events.front(), "should 1 http://m.example.com/order");
    // Worked case: note is the written text plus " there", the return key as %0D%0A, and 二. gift
    // is absent after being turned off, and wrap sends its value yes. Each select sends its chosen
    // value (l, orange). The empty select and the other form's radio add nothing.
    EXPECT_EQ(body(site->asked.back()),
              "note=Hello%20%26%20%3Cb%3Ehi%3C%2Fb%3E%20there%0D%0A%E4%BA%8C&wrap=yes&ship=road&pay=card&size=l&colour=orange"
              "&go=%E6%8F%90%E4%BA%A4%E8%AE%A2%E5%8D%95");

    // A long list scrolls; a tap outside the popover keeps the choice.
    std::string many = "<p>" + std::string(40, '\n') + "<select name=\"n\">";
    // 2000 options with no value attributes, so each option's value is its text.
    for (int i = 0; i < 2000; ++i) many += "<option>" + std::to_string(i);
    load("/many.htm", many);
    auto select = web->pageView()->controls<UIWebPageSelect>().at(0);
    ASSERT_TRUE(UITouchInjector::tap(select));
    ASSERT_TRUE(select->optionList());
    auto table = select->optionList()->tableView();
    // The list is cut to kMaximumOptions rows, and the popover's height to kMaximumListHeight.
    EXPECT_EQ(table->numberOfRowsInSection(0), int64_t(UIWebPageDocument::kMaximumOptions));
    EXPECT_LE(select->popover()->popoverContentSize().height, UIWebPageSelect::kMaximumListHeight);
    RenderedView(*window).save("WebPageTest_select_long_list");
    CGRect shown = table->convertRectToView(table->bounds(), window.get());
    // Drags from near the bottom of the visible table to near its top, scrolling the list down.
    UITouchInjector::drag(window, CGPointMake(CGRectGetMidX(shown), CGRectGetMaxY(shown) - 10),
                          CGPointMake(CGRectGetMidX(shown), CGRectGetMinY(shown) + 10));
    advance(3);
    EXPECT_GT(table->contentOffset().y, 300);
    auto last = table->visibleCells().back();
    std::string lastLabel = last->textLabel()->text();
    ASSERT_TRUE(UITouchInjector::tap(last));
    advance(1);
    // The last visible row was chosen; its value equals its text.
    EXPECT_EQ(select->selectedOption()->value, lastLabel);
    // A label beyond 10 shows the list had scrolled past its first rows before the tap.
    EXPECT_GT(std::stoi(lastLabel), 10);

    ASSERT_TRUE(UITouchInjector::tap(select));
    ASSERT_TRUE(select->popover());
    // A tap at a point far from the popover closes it without changing the choice.
    UITouchInjector::tapAt(window, CGPointMake(700, 700));
    advance(1);
    EXPECT_EQ(select->popover(), nullptr);
    EXPECT_EQ(select->selectedOption()->value, lastLabel);
}

// Pressing return in a text field submits the form as if its first submit button were pressed.
// Nothing is sent when the form has no such button, when that button is disabled, or when the
// field is in no form.
TEST_F(WebPageTest, TheReturnKeyInAFieldSendsAFormThatHasASubmitButton) {
    struct Case {
        const char* name;
        std::string form;
        std::string sent;  // the query sent; empty: nothing is sent
    };
    // In the button case, a button with type="button" is not a submit button, so the later button
    // element is pressed. In the disabled case, the enabled submit after the disabled one does not
    // count.
    const std::vector<Case> cases = {
        {"the first submit button is the one pressed",
         "<form action=\"/s\"><input name=\"q\" value=\"a\"><input name=\"r\"><input type=\"submit\" name=\"b1\" value=\"1\">"
         "<button name=\"b2\" value=\"2\">two</button></form>",
         "/s?q=a&r=typed&b1=1"},
        {"a button element",
         "<form action=\"/s\" method=\"get\"><input name=\"q\"><button type=\"button\">no</button><button name=\"b\" "
         "value=\"go\">go</button></form>",
         "/s?q=typed&b=go"},
        {"no submit button", "<form action=\"/s\"><input name=\"q\"><input type=\"button\" value=\"x\"></form>", ""},
        {"the first submit button disabled",
         "<form action=\"/s\"><input name=\"q\"><input type=\"submit\" disabled><input type=\"submit\"></form>", ""},
        {"no form", "<input name=\"q\"><form action=\"/s\"><input type=\"submit\"></form>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load("/f.htm", c.form);
        // The target is registered before return is pressed. When nothing is expected, the origin
        // alone is registered.
        site->page(std::string(kWebPageOrigin) + c.sent, "<p>sent</p>");
        // The request count before typing, compared afterwards to see whether anything was sent.
        size_t asked = site->asked.size();
        auto fields = web->pageView()->textFields();
        ASSERT_FALSE(fields.empty());
        // The second field is used when there are two, so the first keeps its written value a.
        auto field = fields.size() > 1 ? fields[1] : fields[0];
        ASSERT_TRUE(UITouchInjector::tap(field));
        UIKeyboard::sharedKeyboard()->typeText("typed");
        UIKeyboard::sharedKeyboard()->pressReturnKey();
        run();
        if (c.sent.empty()) {
            EXPECT_EQ(site->asked.size(), asked);
            // Resigned so the keyboard does not stay with this field into the next case.
            field->resignFirstResponder();
        } else {
            ASSERT_EQ(site->asked.size(), asked + 1);
            EXPECT_EQ(site->asked.back().url, std::string(kWebPageOrigin) + c.sent);
            EXPECT_EQ(web->pageHTML(), "<p>sent</p>");
        }
    }
}

// Text area content is read as raw text, and options are grouped, labelled and capped however the
// markup is shaped.
TEST(WebPageDocument, ReadsTextAreasAndOptionsOfAnyShape) {
    // Text area content runs to the end tag, which may differ in case and carry a blank. One
    // leading line break is dropped, with \r\n counting as one. An unclosed text area takes the
    // rest of the page. An option ends at the next option or optgroup.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<textarea>a<b>c</b>&lt;</textarea>d", "textarea('a<b>c</b><') 'd'"},
        {"<textarea>\r\n\nx</TEXTAREA >y", "textarea('\nx') 'y'"},
        {"<textarea></textarea><textarea>\n</textarea>", "textarea textarea"},
        {"<p>a<textarea>never closed <p>", "p('a' textarea('never closed <p>'))"},
        {"<select><option>a<option>b<optgroup label=g><option>c<optgroup><option>d</select>e",
         "select(option('a') option('b') optgroup(option('c')) optgroup(option('d'))) 'e'"},
    };
    for (const auto& [html, outline] : cases) EXPECT_EQ(webPageOutline(UIWebPageDocument::parse(html)), outline) << html;

    auto document = UIWebPageDocument::parse(
        "<select><option value=\" v \"> Some   text </option><option label=\"L\">t<option label=\"\" selected>u"
        "<optgroup disabled><option>off</optgroup><select><option>inner</select></select><option>outside");
    // Options of node 1, the outer select.
    auto options = document.options(1);
    ASSERT_EQ(options.size(), 4u) << "a nested select's options and those after the select are not its own";
    // The label's blanks are trimmed and collapsed, while the value attribute is kept exactly as
    // written.
    EXPECT_EQ(options[0].label, "Some text");
    EXPECT_EQ(options[0].value, " v ");
    EXPECT_EQ(options[1].label, "L");
    // A label attribute supplies the label and the text becomes the value. An empty label
    // attribute falls back to the text.
    EXPECT_EQ(options[1].value, "t");
    EXPECT_EQ(options[2].label, "u");
    EXPECT_TRUE(options[2].selected);
    // An option inside a disabled optgroup is disabled.
    EXPECT_TRUE(options[3].disabled);
    // Options gathered from the root stay within the cap as well.
    EXPECT_TRUE(document.options(0).size() <= UIWebPageDocument::kMaximumOptions);

    std::string many = "<select>";
    // Every seventh option, from i = 0, has a 300-character text; the rest have 3 characters.
    for (int i = 0; i < 2000; ++i) many += "<option>" + std::string(i % 7 ? 3 : 300, 'x');
    // Text areas with an oversized rows, a negative cols and an oversized cols follow the select;
    // the last one is never closed.
    auto big = UIWebPageDocument::parse(many + "</select><textarea rows=99999999 cols=-4></textarea><textarea cols=9999>");
    EXPECT_EQ(big.options(1).size(), UIWebPageDocument::kMaximumOptions);
    auto layout = UIWebPageLayout::layOut(big, 320, nullptr);
    // The three boxes are the select and the two text areas, each kept inside the 320 − 8 right
    // edge.
    ASSERT_EQ(layout.boxes.size(), 3u);
    for (auto& box : layout.boxes) EXPECT_LE(CGRectGetMaxX(box.frame), 320 - 8) << box.kind;
    // rows=99999999 is clamped to kMaximumRows.
    EXPECT_EQ(layout.boxes[1].frame.size.height,
              UIWebPageLayout::kMaximumRows * UIWebPageLayout::kTextAreaLineHeight + 2 * UIWebPageLayout::kTextAreaInset);
    // cols=-4 gives the default kFieldWidth.
    EXPECT_EQ(layout.boxes[1].frame.size.width, UIWebPageLayout::kFieldWidth);
}
