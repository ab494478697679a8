/*
 * Registers the credit properties and holds the grading rules. A score is placed among fixed
 * thresholds to get a grade, and a grade is split into tier and step for a picture name. The
 * good-rating share comes from the two counts.
 */
#include "QDUserCredit.h"

#include <algorithm>
#include <array>

#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDUserCredit, level, score, total_num, good_num)

int32_t QDUserCredit::gradeOfScore(int32_t score) {
    static constexpr std::array<int32_t, 19> kThresholds{4,      11,     91,     151,     251,     501,    1001,
                                                         2001,   5001,   10001,  20001,   50001,   100001, 200001,
                                                         500001, 1000001, 2000001, 5000001, 10000001};
    // 1 plus the number of thresholds the score reaches.
    auto above = std::upper_bound(kThresholds.begin(), kThresholds.end(), score);
    // upper_bound finds the first threshold above score: score 11 reaches 4 and 11, so the grade
    // is 1 + 2 = 3.
    return 1 + int32_t(above - kThresholds.begin());
}

std::string QDUserCredit::gradeImageIsBuyer(int32_t grade, bool isBuyer) {
    int32_t tier = grade / 5, step = grade % 5;
    // A multiple of five stays in its tier as step 5: grade 10 gives "2-5", grade 7 gives "2-2",
    // grade 0 gives "1-0".
    if (grade > 4 && step == 0) {
        step = 5;
    } else {
        tier += 1;
    }
    return NSString::stringWithFormat("%@-%d-%d", isBuyer ? "buyer" : "seller", tier, step);
}

float QDUserCredit::goodScoreRadio() const {
    // Avoids a division by zero when nothing has been rated.
    if (total_num == 0) return 0;
    return float(good_num) / float(total_num);
}
