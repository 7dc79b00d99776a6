/*
 * Checks SampleLog as a doubly linked list of copied samples: it starts empty, appends link each
 * node both ways, the cursor lands on the first sample appended and stays where it is afterwards,
 * and ClearLog empties it without touching LogLoaded. Nodes are held in storage blocks of
 * kBlockNodes, and the tests check that filling past a block neither moves nodes nor breaks links.
 * AppendRecords, which takes samples in their byte form, is checked against appending the same
 * samples one at a time.
 */
#include "support/LogTestSamples.h"
#include "log/SampleLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace dp {
namespace {

using test::FillLog;
using test::MakeSample;
using test::Samples;

TEST(SampleLog, StartsEmpty)
{
    SampleLog log;
    EXPECT_EQ(log.Head(), nullptr);
    EXPECT_EQ(log.Tail(), nullptr);
    EXPECT_EQ(log.Cursor(), nullptr);
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_FALSE(log.LogLoaded);
}

TEST(SampleLog, ThreeAppendsLinkBothWaysAndKeepCursorOnFirst)
{
    SampleLog log;
    FillLog(log, 3);

    ASSERT_EQ(log.Count(), 3u);
    SampleNode* head = log.Head();
    SampleNode* tail = log.Tail();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Prev, nullptr);
    EXPECT_EQ(tail->Next, nullptr);
    // With three nodes, head->Next->Next being the tail proves there is exactly one node in
    // between.
    EXPECT_EQ(head->Next->Next, tail);
    EXPECT_EQ(tail->Prev->Prev, head);
    EXPECT_EQ(head->Next->Prev, head);
    EXPECT_EQ(tail->Prev->Next, tail);
    EXPECT_EQ(log.Cursor(), head);
    EXPECT_EQ(Samples(log), (std::vector<TEngineSample>{MakeSample(0), MakeSample(1), MakeSample(2)}));
}

TEST(SampleLog, AppendKeepsACopyOfTheSample)
{
    SampleLog log;
    TEngineSample live = MakeSample(5);
    log.AppendSample(live);
    live.EngineSpeed = 1;  // the live record is updated in place on every tick
    // The log holds its own copy, so changing the source after the append leaves the stored sample
    // equal to MakeSample(5).
    EXPECT_EQ(log.Head()->Sample, MakeSample(5));
}

TEST(SampleLog, CursorStaysPutWhenSamplesArrive)
{
    SampleLog log;
    FillLog(log, 2);
    // In the tail case the new sample becomes the tail while the cursor stays on the old one, so
    // the cursor never follows a recording by itself.
    for (SampleNode* at : {log.Head(), log.Tail()}) {
        log.SetCursor(at);
        log.AppendSample(MakeSample(9));
        EXPECT_EQ(log.Cursor(), at);
        EXPECT_NE(log.Tail(), at);
    }
}

TEST(SampleLog, ClearLogEmptiesButLeavesLogLoadedAlone)
{
    SampleLog log;
    FillLog(log, 3);
    log.LogLoaded = true;
    log.ClearLog();
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(log.Head(), nullptr);
    EXPECT_EQ(log.Tail(), nullptr);
    EXPECT_EQ(log.Cursor(), nullptr);
    EXPECT_TRUE(log.LogLoaded);

    log.ClearLog();  // clearing an empty log is harmless
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_TRUE(log.LogLoaded);

    // After a clear, the first append puts the cursor on the new head again, just as it does on a
    // fresh log.
    log.AppendSample(MakeSample(7));
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Cursor(), log.Head());
    EXPECT_EQ(log.Head(), log.Tail());
    EXPECT_EQ(log.Head()->Sample, MakeSample(7));
}

// Across several storage blocks the nodes must neither move nor lose their links.
TEST(SampleLog, NodesStayPutAcrossBlocks)
{
    SampleLog log;
    // Three full blocks plus five, so the log reaches into a fourth block.
    const int count = int(3 * SampleLog::kBlockNodes + 5);
    FillLog(log, int(SampleLog::kBlockNodes));
    const SampleNode* first = log.Head();
    // Taken when the first block is exactly full; it is read again after three more blocks are
    // filled, so growth must leave existing nodes where they are.
    const SampleNode* lastOfBlock = log.Tail();
    // Numbering resumes at kBlockNodes, so the forward walk can expect MakeSample(forward) all the
    // way through.
    FillLog(log, count - int(SampleLog::kBlockNodes), int(SampleLog::kBlockNodes));

    EXPECT_EQ(log.Head(), first);
    EXPECT_EQ(lastOfBlock->Sample, MakeSample(int(SampleLog::kBlockNodes) - 1));
    ASSERT_EQ(log.Count(), std::size_t(count));

    int forward = 0;
    for (const SampleNode* n = log.Head(); n != nullptr; n = n->Next, ++forward) {
        ASSERT_EQ(n->Sample, MakeSample(forward));
    }
    int backward = 0;
    for (const SampleNode* n = log.Tail(); n != nullptr; n = n->Prev) ++backward;
    EXPECT_EQ(forward, count);
    EXPECT_EQ(backward, count);
}

// Appending records in their file form, in runs of any length, into a log that may
// already hold samples and may have room reserved: the same log as appending each.
struct RecordsCase {
    const char* name;
    int before;                // samples appended one by one first
    std::size_t reserve;       // room taken before the records
    std::vector<int> runs;     // records per AppendRecords call
};

TEST(SampleLog, AppendRecordsGivesWhatAppendingEachGives)
{
    const int block = int(SampleLog::kBlockNodes);
    // The cases cover a zero-length run, a run that ends exactly on a block edge, runs of block-1,
    // 1 and 1 that cross into the next block, and reserved room that is either exact or too small.
    const RecordsCase cases[] = {
        {"one_into_empty", 0, 0, {1}},
        {"none", 3, 0, {0}},
        {"exactly_a_block", 0, 0, {block}},
        {"across_blocks_after_samples", 5, 0, {2 * block + 7}},
        {"runs_filling_a_block_to_the_edge", 0, 0, {block - 1, 1, 1}},
        {"reserved_all_at_once", 0, std::size_t(3 * block + 2), {block, block, block + 2}},
        {"reserved_too_little", 2, 10, {block}},
        {"sample_then_reserved_then_records", 1, std::size_t(block + 9), {0, 4}},
    };
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SampleLog log, expected;
        FillLog(log, c.before);
        FillLog(expected, c.before);
        // This is null when no samples came first.
        SampleNode* cursor = log.Cursor();
        log.Reserve(c.reserve);
        int next = c.before;
        for (int run : c.runs) {
            // Each run is written with SampleToBytes into one buffer of run * kSampleSize bytes,
            // numbered from next, so the expected log built by FillLog from the same start should
            // match it.
            std::vector<uint8_t> bytes(std::size_t(run) * kSampleSize);
            for (int k = 0; k < run; ++k) SampleToBytes(MakeSample(next + k), bytes.data() + std::size_t(k) * kSampleSize);
            log.AppendRecords(bytes.data(), std::size_t(run));
            FillLog(expected, run, next);
            next += run;
        }
        ASSERT_EQ(log.Count(), expected.Count());
        EXPECT_EQ(Samples(log), Samples(expected));
        // Samples that came first keep the cursor where it was; on an empty log the first record
        // puts it on the head, as AppendSample does.
        if (cursor != nullptr) {
            EXPECT_EQ(log.Cursor(), cursor);
        } else {
            EXPECT_EQ(log.Cursor(), log.Head());
        }
        std::size_t backward = 0;
        const SampleNode* after = nullptr;
        // The walk goes from the tail and checks that each node's Next is the node visited just
        // before it, so the Prev and Next links agree and the walk ends on the head.
        for (const SampleNode* n = log.Tail(); n != nullptr; after = n, n = n->Prev, ++backward) {
            ASSERT_EQ(n->Next, after);
        }
        EXPECT_EQ(after, log.Head());
        EXPECT_EQ(backward, log.Count());
    }
}

}  // namespace
}  // namespace dp
