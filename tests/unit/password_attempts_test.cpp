// The order of trial for a protected archive: stored passwords in list
// order, then the prompt while asking is allowed, else giving up; a new
// archive starts the list and the wrong-password line over.
#include "core/passwords/password_attempts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// One refusal after another, each step written as the caller meets it; the
// user's answers never open the archive.
std::vector<std::string> Refusals(PasswordAttempts& attempts, const std::vector<settings::PWandLabel>& stored,
                                  bool askingAllowed, int count)
{
    std::vector<std::string> steps;
    // The loop ends at count, not at the first give-up, so a case can also check what next()
    // returns after giving up: the empty list without asking expects "give up" twice.
    for (int i = 0; i < count; ++i) {
        const PasswordStep step = attempts.next(stored, askingAllowed);
        switch (step.kind) {
        case PasswordStep::Kind::Stored:
            // Positions count from 1, and an empty password still leaves the space before it,
            // hence the expected "stored 1 " for a blank entry.
            steps.push_back("stored " + std::to_string(step.position) + " " + step.password);
            break;
        case PasswordStep::Kind::Ask:
            // askedBefore() has to be read before asked() notes this prompt. In the other order
            // the first prompt would already be written as "ask again".
            steps.push_back(attempts.askedBefore() ? "ask again" : "ask");
            attempts.asked();
            break;
        case PasswordStep::Kind::GiveUp:
            steps.push_back("give up");
            break;
        }
    }
    return steps;
}

struct AttemptsCase {
    const char* name;
    std::vector<settings::PWandLabel> stored;
    bool askingAllowed;
    std::vector<std::string> steps;
};

class PasswordAttemptsOrder : public testing::TestWithParam<AttemptsCase> {};

TEST_P(PasswordAttemptsOrder, StoredInListOrderThenAskOrGiveUp)
{
    const AttemptsCase& c = GetParam();
    PasswordAttempts attempts;
    // The number of expected steps decides how many refusals are played, so both lists have the
    // same length and a mismatch is in the steps themselves.
    EXPECT_EQ(Refusals(attempts, c.stored, c.askingAllowed, static_cast<int>(c.steps.size())), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Lists, PasswordAttemptsOrder, testing::Values(
    AttemptsCase{"ThreeStoredThenTheUserAgainAndAgain", {{"w", "one"}, {"f", "two"}, {"m", "three"}}, true,
                 {"stored 1 one", "stored 2 two", "stored 3 three", "ask", "ask again", "ask again"}},
    AttemptsCase{"StoredThenGiveUpWithoutAsking", {{"w", "one"}, {"f", "two"}}, false,
                 {"stored 1 one", "stored 2 two", "give up"}},
    AttemptsCase{"EmptyListAsksAtOnce", {}, true, {"ask", "ask again"}},
    AttemptsCase{"EmptyListWithoutAskingGivesUp", {}, false, {"give up", "give up"}},
    AttemptsCase{"AnEmptyStoredPasswordIsTriedToo", {{"blank", ""}}, false, {"stored 1 ", "give up"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordAttempts, TheTwentyFirstStoredPasswordHasItsPosition)
{
    std::vector<settings::PWandLabel> stored;
    // Numbering from 1 makes the text of each password agree with its expected position: index 20
    // holds "password 21".
    for (int i = 1; i <= 21; ++i)
        stored.push_back({"label " + std::to_string(i), "password " + std::to_string(i)});
    PasswordAttempts attempts;
    PasswordStep step;
    // Only the last of the 21 steps is kept. Each call stands for one more refusal, so the 21st
    // must yield the last entry.
    for (int i = 0; i < 21; ++i)
        step = attempts.next(stored, false);
    EXPECT_EQ(step.position, 21);
    EXPECT_EQ(step.password, "password 21");
}

TEST(PasswordAttempts, ANewArchiveStartsTheListAndThePromptOver)
{
    const std::vector<settings::PWandLabel> stored = {{"w", "one"}};
    PasswordAttempts attempts;
    EXPECT_EQ(Refusals(attempts, stored, true, 3), (std::vector<std::string>{"stored 1 one", "ask", "ask again"}));

    // By now the one stored password is used up and the prompt has been shown twice. Both must be
    // forgotten: the list begins at position 1 again and the next prompt reads "ask", not "ask
    // again".
    attempts.restart();

    EXPECT_EQ(Refusals(attempts, stored, true, 2), (std::vector<std::string>{"stored 1 one", "ask"}));
}

}
}
