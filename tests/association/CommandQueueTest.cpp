/*
 * Checks that CommandQueue answers each command text at once, with "accepted", an "ignored" reason
 * or an "error " prefix, and keeps only what it accepts. Accepted commands leave through next() in
 * arrival order, and only while the busy callback returns false. The queue also refuses anything
 * past kMaxPending.
 */
#include "association/CommandQueue.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vx {
namespace {

TEST(CommandQueue, AnswersAtOnceAndHandsOutInOrderOnlyWhenNotBusy) {
    test::TempDir home;
    const auto replay = home.path() / "a.rep";
    test::TempDir::writeTo(replay, "x");
    bool busy = true;
    // The callback captures busy by reference, so setting it to false later changes what the queue
    // sees without rebuilding it.
    CommandQueue queue(home.path().string(), [&busy] { return busy; });

    struct Case {
        std::string text;
        bool whole;
        std::string answer;
    };
    // Three of these five texts are accepted: the Open of an existing replay, KOVT and the Close
    // of the home folder. The Close of another folder and the Rename of a missing file are not
    // kept. Answers are compared by prefix only, because the text after "error " is not fixed.
    const Case cases[] = {
        {"Open(" + replay.string() + ")", false, "accepted"},
        {"KOVT", false, "accepted"},
        {"Close(/somewhere/else)", false, "ignored Close names another program folder"},
        {"Rename(" + (home.path() / "gone.rep").string() + ")", false, "error "},
        {"Close(" + home.path().string() + ")", false, "accepted"},
    };
    for (const Case& c : cases) {
        const std::string answer = queue.take(c.text, c.whole);
        EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer) << c.text;
    }
    ASSERT_EQ(queue.size(), 3u);
    // Nothing leaves while the program is busy.
    EXPECT_FALSE(queue.next().has_value());
    busy = false;
    // The accepted Open comes out as Kind::Locate, not as an Open kind.
    const ProgramCommand::Kind order[] = {ProgramCommand::Kind::Locate, ProgramCommand::Kind::Kovt,
                                          ProgramCommand::Kind::Close};
    for (ProgramCommand::Kind kind : order) {
        const auto command = queue.next();
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->kind, kind);
    }
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.next().has_value());
}

TEST(CommandQueue, RefusesMoreThanItsLimit) {
    test::TempDir home;
    CommandQueue queue(home.path().string(), [] { return true; });
    // The queue is filled exactly to its limit, so the next take is the first one refused, and the
    // size stays at the limit.
    for (std::size_t i = 0; i < CommandQueue::kMaxPending; ++i) ASSERT_EQ(queue.take("KOVT", false), "accepted");
    EXPECT_EQ(queue.take("KOVT", false), "error too many commands waiting");
    EXPECT_EQ(queue.size(), CommandQueue::kMaxPending);
}

}  // namespace
}  // namespace vx
