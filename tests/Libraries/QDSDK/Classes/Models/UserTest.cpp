/*
 * Tests the user-credit grade arithmetic, grade picture names, the good-rating share, and the
 * filling, export and archiving of QDUser. Credit values arrive as numbers or texts, and the cases
 * show both give the same result. The archive test fills a user with many keys and then checks
 * which of them survive roundTrip. The last test runs the credit methods on models filled by
 * fillWithHostileAnswers.
 */
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

class UserTest : public ModelsTest {};

TEST_F(UserTest, GradesOfScores) {
    // Each band's upper bound is inclusive: 10 is still grade 2 and 11 is grade 3. Any score of 3
    // or below, including 0, negatives and INT32_MIN, gives grade 1. INT32_MAX stays at the top
    // grade, 20.
    const std::pair<int32_t, int32_t> cases[] = {
        {3, 1},    {4, 2},        {10, 2},        {11, 3},         {90, 3},         {91, 4},
        {150, 4},  {151, 5},      {1000000, 16},  {1000001, 17},   {10000000, 19},  {10000001, 20},
        {0, 1},    {-5, 1},       {INT32_MAX, 20}, {INT32_MIN, 1},
    };
    for (auto& [score, grade] : cases) EXPECT_EQ(QDUserCredit::gradeOfScore(score), grade) << score;
}

TEST_F(UserTest, PicturesOfGrades) {
    struct Case {
        int32_t grade;
        bool buyer;
        const char* picture;
    } cases[] = {
        {1, false, "seller-1-1"}, {5, false, "seller-1-5"}, {6, false, "seller-2-1"}, {20, false, "seller-4-5"},
        {0, false, "seller-1-0"}, {7, true, "buyer-2-2"},   {4, true, "buyer-1-4"},  {10, true, "buyer-2-5"},
    };
    // The expected names fit a tier of (grade-1)/5+1 and a step of (grade-1)%5+1 under C++
    // truncation. So grade 7 gives 2-2, grade 20 gives 4-5, and grade 0 gives 1-0.
    for (auto& c : cases) EXPECT_EQ(QDUserCredit::gradeImageIsBuyer(c.grade, c.buyer), c.picture) << c.grade;
    // The level text "11" serves as the grade, giving tier 3, step 1.
    auto credit = QDModel::modelWithJSON<QDUserCredit>(json(R"({"level":"11"})"));
    EXPECT_EQ(credit->gradeImage(true), "buyer-3-1");
}

TEST_F(UserTest, ShareOfGoodRatings) {
    const std::tuple<const char*, float> cases[] = {
        {R"({"good_num":98,"total_num":100})", 0.98f},
        {R"({"good_num":"3","total_num":"4"})", 0.75f},
        {R"({"good_num":5,"total_num":0})", 0.0f},  // no ratings: no share
        {R"({})", 0.0f},
    };
    // The share is good_num divided by total_num, read from numbers or texts: 3/4 gives 0.75. A
    // total of zero, or no counts at all, gives 0 instead of a division.
    for (auto& [text, share] : cases)
        EXPECT_FLOAT_EQ(QDModel::modelWithJSON<QDUserCredit>(json(text))->goodScoreRadio(), share) << text;
}

TEST_F(UserTest, NestedRecordsAndArchivedKeys) {
    auto user = QDModel::modelWithJSON<QDUser>(json(R"({"user_id":"1234567890123","nick":"买家","sex":"f",
        "created":"2012-01-01","last_visit":"2013-01-01","birthday":"1990-01-01","type":"C","coinwell_account":"a@b",
        "coinwell_no":"2088","has_more_pic":"true","email":"e@x","uid":"u1",
        "seller_credit":{"level":3,"score":20,"total_num":10,"good_num":9},
        "buyer_credit":{"level":"2"},"location":{"city":"杭州"},"item_img_num":5})"));
    ASSERT_TRUE(user->seller_credit);
    EXPECT_EQ(user->seller_credit->score, 20);
    EXPECT_EQ(user->buyer_credit->level, 2);
    EXPECT_EQ(user->location->city, QDText("杭州"));
    EXPECT_TRUE(user->has_more_pic);

    // After the archive round trip only some fields come back: the ids, nick, coinwell_no and
    // has_more_pic survive, while email, uid, the credits, location and item_img_num return unset.
    auto copy = roundTrip(Value(user)).objectAs<QDUser>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->user_id->stringValue(), "1234567890123");
    EXPECT_EQ(copy->nick, QDText("买家"));
    EXPECT_EQ(copy->coinwell_no, QDText("2088"));
    EXPECT_TRUE(copy->has_more_pic);
    EXPECT_FALSE(copy->email);
    EXPECT_FALSE(copy->uid);
    EXPECT_FALSE(copy->seller_credit);
    EXPECT_FALSE(copy->location);
    EXPECT_EQ(copy->item_img_num, 0u);
    // The export holds ten entries, matching the limited set the archive keeps.
    EXPECT_EQ(user->toDictionary().size(), 10u);
}

TEST_F(UserTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDUserCredit>([](QDUserCredit& c) {
        c.goodScoreRadio();
        c.gradeImage(true);
        // The grade is computed from whatever score the filling left, including extreme values.
        QDUserCredit::gradeOfScore(c.score);
    });
    fillWithHostileAnswers<QDUser>([](QDUser& u) { u.toDictionary(); });
}

}  // namespace
