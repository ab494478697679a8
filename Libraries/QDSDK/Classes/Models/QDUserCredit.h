// A user's credit as buyer or seller: level, score and rating counts, and the rules that
// turn a score into a grade (1 to 20) and a grade into the name of its picture.
#pragma once

#include <cstdint>
#include <string>

#include "Libraries/QDSDK/Classes/QDModel.h"

class QDUserCredit : public QDModel {
    QD_CLASS(QDUserCredit, QDModel)
public:
    int32_t level = 0;
    int32_t score = 0;
    int32_t total_num = 0;  // ratings received
    int32_t good_num = 0;   // good ratings

    // 1 below a score of 4, 2 from 4, 3 from 11, 4 from 91 ... 20 from 10000001.
    static int32_t gradeOfScore(int32_t score);
    // "buyer-<tier>-<step>" / "seller-<tier>-<step>": five steps per tier, so grade 5 is
    // tier 1 step 5 and grade 6 tier 2 step 1.
    static std::string gradeImageIsBuyer(int32_t grade, bool isBuyer);
    std::string gradeImage(bool isBuyer) const { return gradeImageIsBuyer(level, isBuyer); }
    // The share of good ratings; 0 when there are no ratings.
    float goodScoreRadio() const;
};
