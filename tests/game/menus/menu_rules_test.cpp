// The menu screens' small rules: day codes, the version entry, the help rows' pictures and keys.
#include "game/menus/menu_rules.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// Pins the menu screens' pure functions with fixed inputs, with no engine or scene running. The
// day code tests check that codes sort like dates, the version tests what counts as a usable list,
// and the help test ties row numbers to pictures, text keys and arrows.
TEST(MenuRules, DayCodesFollowTheCalendarOrder) {
    // The month counts from zero and the parts are packed as decimal digits: 126 * 10000 + 11 *
    // 100 + 20 = 1261120.
    EXPECT_EQ(dailyRewardDayCode({126, 11, 20, 12, 0, 0}), 1261120);
    EXPECT_LT(dailyRewardDayCode({126, 11, 31, 0, 0, 0}), dailyRewardDayCode({127, 0, 1, 0, 0, 0}));
    EXPECT_LT(dailyRewardDayCode({126, 0, 31, 0, 0, 0}), dailyRewardDayCode({126, 1, 1, 0, 0, 0}));
}

TEST(MenuRules, TheVersionIsTheFirstDictionarysVerEntryOrNothing) {
    using engine::Value;
    using engine::ValueMap;
    using engine::ValueVector;
    EXPECT_EQ(versionFromList(ValueVector{Value(ValueMap{{"ver", Value("v2.3")}})}), "v2.3");
    EXPECT_EQ(versionFromList({}), std::nullopt);
    EXPECT_EQ(versionFromList(ValueVector{Value(ValueMap{{"other", Value("x")}})}), std::nullopt);
    // The first entry is a plain string, so the result is empty although the second entry holds a
    // "ver": the search does not go on past the first.
    EXPECT_EQ(versionFromList(ValueVector{Value("v1"), Value(ValueMap{{"ver", Value("v9")}})}),
              std::nullopt);
}

TEST(MenuRules, HelpRowsShowTheirPickupsAndReadImgInfoTwoFurther) {
    const char* const pictures[] = {"eatSnakeImg/res2.png",
                                    "eatSnakeImg/snakeNodeFiles4.png",
                                    "eatSnakeImg/snakeNodeFiles5.png",
                                    "eatSnakeImg/snakeNodeFiles6.png",
                                    "eatSnakeImg/snakeNodeFiles7.png",
                                    "eatSnakeImg/snakeNodeFiles9.png",
                                    "eatSnakeImg/snakeNodeFiles10.png",
                                    "eatSnakeImg/snakeNodeFiles11.png",
                                    "eatSnakeImg/snakeNodeFiles12.png",
                                    "eatSnakeImg/snakeNodeFiles14.png",
                                    "eatSnakeImg/snakeNodeFiles15.png",
                                    "eatSnakeImg/snakeNodeFiles16.png",
                                    "eatSnakeImg/snakeNodeFiles17.png",
                                    "eatSnakeImg/snakeNodeFiles18.png"};
    // Rows count from 1 and the array from 0, so kHelpRows must not exceed the 14 pictures listed.
    // Row 1 reads "imgInfo3". Rows below 13 have no arrow picture.
    for (int i = 1; i <= kHelpRows; ++i) {
        EXPECT_EQ(helpRowPicture(i), pictures[i - 1]) << i;
        EXPECT_EQ(helpRowKey(i), "imgInfo" + std::to_string(i + 2));
        EXPECT_EQ(helpRowArrow(i).empty(), i < 13) << i;
    }
}

}  // namespace
}  // namespace game::testing
