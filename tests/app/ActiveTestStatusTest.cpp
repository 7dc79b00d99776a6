// The main window's status beside the clock: a running test's status stands above a
// reset's short note, and the note runs out by itself.

#include <gtest/gtest.h>

#include "app/ActiveTestStatus.h"

namespace dp {
namespace {

TEST(ActiveTestStatus, TestStatusStandsAboveANoteThatRunsOut)
{
    ActiveTestStatus s;
    EXPECT_TRUE(s.Text(0).isEmpty());
    EXPECT_EQ(s.NextChange(0), std::nullopt);

    s.Note(ActiveTestStatus::CodesClearedText(), 10);
    EXPECT_EQ(s.Text(10), QStringLiteral("Коды ошибок стёрты"));
    EXPECT_EQ(s.NextChange(10), 10 + ActiveTestStatus::kNoteSeconds);

    s.SetTest(QStringLiteral("Тест «VTC»: 1 с"));
    EXPECT_EQ(s.Text(11), QStringLiteral("Тест «VTC»: 1 с"));
    s.SetTest(QString());
    EXPECT_EQ(s.Text(12), QStringLiteral("Коды ошибок стёрты")) << "still within its few seconds";
    EXPECT_TRUE(s.Text(10 + ActiveTestStatus::kNoteSeconds).isEmpty());
    EXPECT_EQ(s.NextChange(10 + ActiveTestStatus::kNoteSeconds), std::nullopt);

    // A later note starts its own few seconds.
    s.Note(ActiveTestStatus::SelfLearningResetText(), 20);
    EXPECT_EQ(s.Text(24), QStringLiteral("Самообучение сброшено"));
}

}  // namespace
}  // namespace dp
