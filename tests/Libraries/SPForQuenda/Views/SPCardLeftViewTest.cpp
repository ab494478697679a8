/*
 * Checks SPCardLeftView, the summary pane built from a parsed card answer, against fixed layout
 * numbers from the NewCardTest measurer. The pane puts the bank name in its title and adds one
 * labelled row per value the answer holds, keyed in bankInfoDictionary. Rows are separated by
 * bank_line rules, and a tips block ends at 367. The helpers turn the pane back into plain rows,
 * rule ys and tips JSON so each case compares as a table, and the last test renders the pane to
 * check where ink lands.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Views/SPCardLeftView.h"
#include "Libraries/SPForQuenda/Views/SPTipsView.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "NewCardTestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// The summary pane laid out with the fixed-metric measurer: a 12-point CJK
// character is 12 points wide, so 24 of them fill one 290-point tip line.
class SPCardLeftViewTest : public NewCardTest {
protected:
    struct Row {
        std::string name, value, unit;
        CGRect nameFrame, valueFrame;
    };
    // Walks the subviews in order and keeps those that are a row's name label. Rows therefore come
    // out in the order the pane added them, not the dictionary's key order, and a row whose name
    // label is not a direct child is left out.
    static std::vector<Row> rows(const SPCardLeftView& pane) {
        std::vector<Row> out;
        for (const auto& child : pane.subviews())
            for (const auto& [key, row] : pane.bankInfoDictionary())
                if (child == row->infoNameLabel())
                    out.push_back({row->infoNameLabel()->text(), row->infoValueLabel()->text(),
                                   row->infoUnitLabel()->text(), row->infoNameLabel()->frame(),
                                   row->infoValueLabel()->frame()});
        return out;
    }
    // The y of each separator rule.
    static std::vector<double> lines(const std::shared_ptr<SPCardLeftView>& pane) {
        std::vector<double> ys;
        // Every rule must also sit at x 55, 270 wide and 3 high; the ys come back in subview
        // order.
        for (const auto& line : imageViewsShowing(pane, "bank_line.png")) {
            EXPECT_EQ(line->frame().origin.x, 55);
            EXPECT_EQ(line->frame().size, CGSizeMake(270, 3));
            ys.push_back(line->frame().origin.y);
        }
        return ys;
    }
    // A tips list of the JSON answer: one tip per length, of that many CJK characters.
    static std::string tips(const std::vector<int>& lengths) {
        std::string list;
        for (int length : lengths) {
            std::string tip;
            for (int c = 0; c < length; ++c) tip += "提";
            list += std::string(list.empty() ? "" : ",") + R"({"tip":")" + tip + R"("})";
        }
        return "[" + list + "]";
    }
};

TEST_F(SPCardLeftViewTest, OnlyTheAmountToPay) {
    auto pane = std::make_shared<SPCardLeftView>(answer(R"({"bankname":"招商银行","tradefee":"99.00"})"));
    EXPECT_EQ(pane->frame(), CGRectMake(0, 0, 355, 400));
    EXPECT_EQ(pane->titleLb()->frame(), CGRectMake(55, 70, 290, 20));
    EXPECT_EQ(pane->titleLb()->text(), "招商银行");
    EXPECT_EQ(pane->titleLb()->font()->pointSize(), 18);

    auto shown = rows(*pane);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "支付金额 :");
    EXPECT_EQ(shown[0].value, "99.00");
    EXPECT_EQ(shown[0].nameFrame, CGRectMake(55, 113, 200, 18));
    EXPECT_EQ(shown[0].valueFrame, CGRectMake(130, 113, 200, 22));
    auto amount = pane->bankInfoDictionary().at("支付金额")->infoValueLabel();
    EXPECT_EQ(amount->font()->pointSize(), 24);
    EXPECT_EQ(amount->textColor()->description(), kitColour(255, 71, 4));
    // The title's rule, then the row's.
    EXPECT_EQ(lines(pane), (std::vector<double>{100, 141}));
    // No tips: the empty block stands at 367.
    EXPECT_EQ(pane->tipsView()->getHeight(), 0);
    // The block's frame height equals getHeight, so with no tips it is a zero-height strip whose
    // origin is 367 − 0.
    EXPECT_EQ(pane->tipsView()->frame(), CGRectMake(55, 367, 290, 0));
    EXPECT_TRUE(pane->tipsView()->subviews().empty());
}

TEST_F(SPCardLeftViewTest, RowsFollowEachOtherAsTheAnswerHoldsThem) {
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::string> names;
        std::vector<double> ys;
        std::vector<double> lineYs;
    };
    // Rows stack as discount, amount, name, document number. A row followed by a rule puts the
    // rule 28 below it, or 54 for a discount whose description sits at 141, and the next row 11
    // below the rule: 113, rule 167, 178, rule 206, 217. The holder's rows follow 28 apart with no
    // rule. An empty discountamt drops the discount row even though a description is given.
    const Case cases[] = {
        {"everything",
         R"({"bankname":"工商银行","discountdetail":{"discountamt":"5.00","discountdesc":"首次绑卡立减"},
             "tradefee":"94.00","userinfo":{"username":"张三","certno":"110101199003071234"}})",
         {"折扣金额 :", "支付金额 :", "真实姓名 :", "身份证号 :"},
         {113, 178, 217, 245},
         {100, 167, 206}},
        {"a discount without an amount is no row",
         R"({"discountdetail":{"discountamt":"","discountdesc":"无"},"tradefee":"94.00"})",
         {"支付金额 :"},
         {113},
         {100, 141}},
        {"no holder data",
         R"({"discountdetail":{"discountamt":"5.00","discountdesc":"立减"},"tradefee":"94.00"})",
         {"折扣金额 :", "支付金额 :"},
         {113, 178},
         {100, 167, 206}},
        {"the holder's name alone", R"({"userinfo":{"username":"李四"}})", {"真实姓名 :"}, {113}, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pane = std::make_shared<SPCardLeftView>(answer(c.json));
        auto shown = rows(*pane);
        std::vector<std::string> names;
        std::vector<double> ys;
        for (const auto& row : shown) {
            names.push_back(row.name);
            ys.push_back(row.nameFrame.origin.y);
            // A value label always shares its row's y.
            EXPECT_EQ(row.valueFrame.origin.y, row.nameFrame.origin.y);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(lines(pane), c.lineYs);
    }

    // The discount: its amount in orange, its description under it.
    auto pane = std::make_shared<SPCardLeftView>(answer(cases[0].json));
    auto discount = pane->bankInfoDictionary().at("折扣金额");
    // The discount's value is 18 high, unlike the 22-high amount. Its unit label carries the
    // description one line lower, added straight to the pane.
    EXPECT_EQ(discount->infoValueLabel()->frame(), CGRectMake(130, 113, 200, 18));
    EXPECT_EQ(discount->infoValueLabel()->textColor()->description(), kitColour(255, 71, 4));
    EXPECT_EQ(discount->infoUnitLabel()->frame(), CGRectMake(130, 141, 200, 18));
    EXPECT_EQ(discount->infoUnitLabel()->text(), "首次绑卡立减");
    EXPECT_EQ(discount->infoUnitLabel()->superview(), pane);
    EXPECT_EQ(pane->bankInfoDictionary().at("身份证号")->infoValueLabel()->text(), "110101199003071234");
}

TEST_F(SPCardLeftViewTest, TheTipsEndAt367WhateverTheirHeight) {
    struct Case {
        const char* what;
        std::string tipsJSON;
        std::vector<CGRect> labels;  // heading first
    };
    // With 12-point characters, 24 fill 288 of 290 points: one 17-point line. 25 need 300 and wrap
    // to 34, and 50 need 600, three lines or 51. The heading is 12 high, the first tip starts at
    // 17, and each tip follows directly, so {24, 25} ends at 68.
    const Case cases[] = {
        {"one short tip", tips({10}), {CGRectMake(0, 0, 290, 12), CGRectMake(0, 17, 290, 17)}},
        {"a tip that just fits a line, one that needs two", tips({24, 25}),
         {CGRectMake(0, 0, 290, 12), CGRectMake(0, 17, 290, 17), CGRectMake(0, 34, 290, 34)}},
        {"a long tip", tips({50}), {CGRectMake(0, 0, 290, 12), CGRectMake(0, 17, 290, 51)}},
        {"an empty list", tips({}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tips array is spliced into an otherwise fixed answer that carries a fee.
        auto pane = std::make_shared<SPCardLeftView>(answer(R"({"tradefee":"1.00","tips":)" + c.tipsJSON + "}"));
        auto block = pane->tipsView();
        std::vector<CGRect> frames;
        for (const auto& label : block->subviews()) frames.push_back(label->frame());
        EXPECT_EQ(frames, c.labels);
        // The block is as high as the bottom of its last label, or 0 when empty, and its top is
        // 367 minus that; for {24, 25} it is 367 − 68 = 299.
        double height = c.labels.empty() ? 0 : CGRectGetMaxY(c.labels.back());
        EXPECT_EQ(block->getHeight(), height);
        EXPECT_EQ(block->frame(), CGRectMake(55, 367 - height, 290, height));
        if (c.labels.empty()) continue;
        auto heading = std::dynamic_pointer_cast<SPLabel>(block->subviews().front());
        EXPECT_EQ(heading->text(), "提示：");
        auto last = std::dynamic_pointer_cast<SPLabel>(block->subviews().back());
        // Lines are counted at 17 points each, so a label 51 high has 3.
        EXPECT_EQ(last->numberOfLines(), int(c.labels.back().size.height / 17));
        EXPECT_EQ(last->font()->pointSize(), 12);
        EXPECT_EQ(last->textColor()->description(), kitColour(136, 136, 136));
    }
}

TEST_F(SPCardLeftViewTest, RenderedPane) {
    auto pane = std::make_shared<SPCardLeftView>(answer(
        R"({"bankname":"招商银行","discountdetail":{"discountamt":"5.00","discountdesc":"首次绑卡立减"},
            "tradefee":"94.00","userinfo":{"username":"张三","certno":"110101199003071234"},
            "tips":[{"tip":"请确认银行卡信息无误"},{"tip":"支付完成后，本卡将绑定到您的账户，下次付款无需再次输入卡号"}]})"));
    pane->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(pane);
    RenderedView shot(*pane);
    shot.save("SPCardLeftView_everything");
    const CGPixel white{255, 255, 255, 255};
    // Sampled just below the tops of the rules at 100 and 167, in the middle of their span.
    EXPECT_TRUE(pixelNear(shot.at(200, 101), newCardColour("bank_line.png")));
    EXPECT_TRUE(pixelNear(shot.at(200, 168), newCardColour("bank_line.png")));
    // The amount's ink is orange.
    CGRect amount = shot.boundsOfDiffering(CGRectMake(130, 178, 200, 28), white);
    ASSERT_FALSE(CGRectIsEmpty(amount));
    EXPECT_GT(shot.countDiffering(amount, white), 20);
    // The tips' ink ends above 367.
    CGRect tipInk = shot.boundsOfDiffering(CGRectMake(55, 280, 290, 120), white);
    ASSERT_FALSE(CGRectIsEmpty(tipInk));
    EXPECT_LE(CGRectGetMaxY(tipInk), 367);
    // Heading, a tip of one line, a tip of two.
    EXPECT_GE(tipInk.origin.y, 367 - 17 - 17 - 34 - 1);
}

}  // namespace
