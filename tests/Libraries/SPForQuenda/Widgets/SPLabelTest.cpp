/*
 * Checks SPLabel on several fronts. It covers the font and colour each numbered style gives, the
 * fade used when a hidden label is shown, and how escape sequences in text are read. It also
 * covers height measured from line count or wrapped text, how values and node dictionaries set a
 * label up, and which label styles SPDisplayCellProxy rows carry. Cases are laid out as tables,
 * with each style or input named in its failure message.
 */
#include <optional>

#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIFont.h"
#include "WidgetTestSupport.h"

namespace {

using SPLabelTest = WidgetTest;

TEST_F(SPLabelTest, StylesGiveFontAndColourOnAClearBackground) {
    struct Case {
        int style;
        double fontSize;
        std::tuple<int, int, int, int> colour;
    };
    // Each listed style sets a fixed point size and colour, and every style, listed or not, leaves
    // the background clear.
    const Case cases[] = {{0, 12, rgb(238, 0, 0)}, {3, 12, rgb(255, 255, 255)}, {5, 14, grey(136)},
                          {8, 14, rgb(255, 71, 4)}, {9, 16, grey(102)},          {11, 18, rgb(0, 0, 0)},
                          {12, 20, rgb(0, 0, 0)}};
    for (const Case& c : cases) {
        SPLabel label(CGRectMake(1, 2, 30, 40), c.style);
        EXPECT_DOUBLE_EQ(label.font()->pointSize(), c.fontSize) << c.style;
        EXPECT_EQ(rgba(label.textColor()), c.colour) << c.style;
        EXPECT_EQ(rgba(label.backgroundColor()), (std::tuple{0, 0, 0, 0})) << c.style;
        EXPECT_EQ(label.frame(), CGRectMake(1, 2, 30, 40));
    }
    // Outside the table: the platform's font and colour, still on a clear background.
    UILabel plain(CGRectZero);
    SPLabel other(CGRectZero, 13);
    EXPECT_DOUBLE_EQ(other.font()->pointSize(), plain.font()->pointSize());
    EXPECT_EQ(rgba(other.textColor()), rgba(plain.textColor()));
    EXPECT_EQ(rgba(other.backgroundColor()), (std::tuple{0, 0, 0, 0}));
}

TEST_F(SPLabelTest, ShowingFadesInOnTheClockAndHidingIsImmediate) {
    auto label = std::make_shared<SPLabel>(CGRectMake(0, 0, 100, 20), 7);
    window->addSubview(label);
    label->setHidden(true);
    EXPECT_TRUE(label->isHidden());
    advance(1);

    label->setHidden(false);
    EXPECT_FALSE(label->isHidden());
    // alpha is the model value and reads 1 at once; the fade shows only in the presentation layer,
    // read against the test clock that advance moves.
    EXPECT_DOUBLE_EQ(label->alpha(), 1.0);
    EXPECT_LT(label->layer()->presentationLayer()->opacity(), 0.05);
    advance(0.375);
    EXPECT_GT(label->layer()->presentationLayer()->opacity(), 0.2);
    EXPECT_LT(label->layer()->presentationLayer()->opacity(), 0.8);
    advance(0.4);
    // By 0.775 seconds after showing, the fade has finished.
    EXPECT_DOUBLE_EQ(label->layer()->presentationLayer()->opacity(), 1.0);

    // setIsVisible(false) hides the label at once, with no fade, and isVisible follows.
    label->setIsVisible(false);
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(label->isVisible());
    label->setIsVisible(true);
    EXPECT_FALSE(label->isHidden());
}

TEST_F(SPLabelTest, TransferStringReadsEscapes) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"a\\nb\\\\c\\x", "a\nb\\c"},  // the characters a \ n b \ \ c \ x
        {"行\\", "行"},                 // a trailing single backslash is dropped
        {"\\\\\\n", "\\\n"},
        {"支\\付宝", "支宝"},           // a backslash drops the whole character after it
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(SPLabel::transferString(c.text), c.expected) << c.text;
    EXPECT_EQ(SPLabel::getValue(std::string("x\\ny")), "x\ny");
    // getValue runs transferString on the text, but an empty or missing string gives no value
    // rather than an empty one.
    EXPECT_EQ(SPLabel::getValue(std::string()), std::nullopt);
    EXPECT_EQ(SPLabel::getValue(std::nullopt), std::nullopt);
}

TEST_F(SPLabelTest, HeightFollowsTheLineCountOrTheWrappedText) {
    // 14 points: a line is 16.8 high with the fixed metrics, measured as 17 (sizes
    // round up to whole points).
    SPLabel label(CGRectZero, 4);
    label.setText("支付");
    label.setLines(2);
    EXPECT_EQ(label.numberOfLines(), 2);
    // Two lines of 17 each give 34.
    EXPECT_EQ(label.heightWithConstrainedWidth(480), 34);
    label.setLines(0);
    // 80 wide characters of 14 points wrap into three lines within 480.
    std::string text;
    for (int i = 0; i < 80; ++i) text += "支";
    label.setText(text);
    // At 14 points per wide character, 480 holds 34 of them (480 / 14 = 34.3). The 80 characters
    // therefore take 34 + 34 + 12, three lines of 17, so 51. At 1200 all 80 (1120 wide) fit on one
    // line.
    EXPECT_EQ(label.heightWithConstrainedWidth(480), 51);
    EXPECT_EQ(label.heightWithConstrainedWidth(1200), 17);
    label.setText("");
    // Empty text measures 0, not one line.
    EXPECT_EQ(label.heightWithConstrainedWidth(480), 0);
    label.setFontSize(20);
    EXPECT_EQ(label.fontSize(), 20);
    EXPECT_DOUBLE_EQ(label.font()->pointSize(), 20);
}

TEST_F(SPLabelTest, ValuesSetByTheNodeInterface) {
    SPLabel label(CGRectZero, 4);
    label.ctrl_value_set(Value("金额"));
    EXPECT_EQ(label.text(), "金额");
    // An array is joined string by string, each followed by a newline; the number 2 is skipped.
    label.ctrl_value_set(Value::array({Value("一"), Value(2), Value("三")}));
    EXPECT_EQ(label.text(), "一\n三\n");
    // A number on its own leaves the text as it was.
    label.ctrl_value_set(Value(5));
    EXPECT_EQ(label.text(), "一\n三\n");
    EXPECT_EQ(label.ctrl_value_get(), Value("一\n三\n"));
}

TEST_F(SPLabelTest, NodeLabelsReadTheirAttributes) {
    auto node = [](std::initializer_list<std::pair<std::string, Value>> attributes) {
        return Value::dictionary({{"type", Value("label")}, {"attrb", Value::dictionary(attributes)}});
    };
    struct Case {
        const char* lines;  // nullptr: no "lines" attribute
        int expectedLines, numberOfLines;
    };
    // A "lines" of 3 keeps 3 and lets the label wrap freely (numberOfLines 0), while 0 and 1 both
    // become a single line. With attributes present but no "lines", lines reads -1 and
    // numberOfLines 0.
    for (Case c : {Case{"3", 3, 0}, Case{"0", 1, 1}, Case{"1", 1, 1}, Case{nullptr, -1, 0}}) {
        auto label = c.lines ? SPLabel::initWithNode(node({{"lines", Value(c.lines)}})) : SPLabel::initWithNode(node({}));
        EXPECT_EQ(label->lines(), c.expectedLines) << (c.lines ? c.lines : "(none)");
        EXPECT_EQ(label->numberOfLines(), c.numberOfLines) << (c.lines ? c.lines : "(none)");
    }

    auto label = SPLabel::initWithNode(node({{"id", Value("amount")},
                                            {"fontColor", Value("#ff0000")},
                                            {"bgColor", Value("00ff00")},
                                            {"gravity", Value("right")},
                                            {"visible", Value("false")}}));
    EXPECT_EQ(label->tagName(), "label");
    EXPECT_EQ(label->uid(), "amount");
    EXPECT_EQ(rgba(label->textColor()), rgb(255, 0, 0));
    EXPECT_EQ(rgba(label->backgroundColor()), rgb(0, 255, 0));
    EXPECT_EQ(label->textAlignment(), UITextAlignmentRight);
    // A node label with no size attribute gets 16 points, and "visible" set to "false" hides it.
    EXPECT_DOUBLE_EQ(label->font()->pointSize(), 16);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->frame(), CGRectZero);

    EXPECT_EQ(SPLabel::initWithNode(node({{"gravity", Value("center_horizontal")}}))->textAlignment(),
              UITextAlignmentCenter);
    // Both "center_horizontal" and "center" give centred text.
    EXPECT_EQ(SPLabel::initWithNode(node({{"gravity", Value("center")}}))->textAlignment(), UITextAlignmentCenter);
    // Without colour attributes the label keeps its clear background.
    EXPECT_EQ(rgba(SPLabel::initWithNode(node({}))->backgroundColor()), (std::tuple{0, 0, 0, 0}));
    // Without attributes only the tag name is read.
    auto bare = SPLabel::initWithNode(Value::dictionary({{"type", Value("label")}}));
    EXPECT_EQ(bare->tagName(), "label");
    EXPECT_EQ(bare->lines(), 0);
    EXPECT_EQ(bare->numberOfLines(), 1);
}

TEST_F(SPLabelTest, DisplayRowsCarryTheLabelStylesOfTheirType) {
    struct Case {
        int type, name, value, unit;
    };
    // A row label matches a style when it has that style's size and colour and is otherwise
    // untouched: left aligned, zero frame and no text.
    auto sameStyle = [](const std::shared_ptr<SPLabel>& label, int style) {
        SPLabel reference(CGRectZero, style);
        return label && label->font()->pointSize() == reference.font()->pointSize() &&
               rgba(label->textColor()) == rgba(reference.textColor()) &&
               label->textAlignment() == UITextAlignmentLeft && label->frame() == CGRectZero && label->text().empty();
    };
    for (Case c : {Case{0, 9, 10, 8}, Case{1, 7, 4, 8}, Case{2, 4, 4, 8}}) {
        auto row = SPDisplayCellProxy::proxyWithType(c.type);
        EXPECT_TRUE(sameStyle(row->infoNameLabel(), c.name)) << c.type;
        EXPECT_TRUE(sameStyle(row->infoValueLabel(), c.value)) << c.type;
        EXPECT_TRUE(sameStyle(row->infoUnitLabel(), c.unit)) << c.type;
    }
    // Type 3 and a negative type get no labels at all.
    for (int type : {3, -1}) {
        auto row = SPDisplayCellProxy::proxyWithType(type);
        EXPECT_EQ(row->infoNameLabel(), nullptr);
        EXPECT_EQ(row->infoValueLabel(), nullptr);
        EXPECT_EQ(row->infoUnitLabel(), nullptr);
    }
}

}  // namespace
