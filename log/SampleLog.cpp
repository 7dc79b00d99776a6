#include "log/SampleLog.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace dp {

// Blocks are raw storage; nodes are built in place and, being trivially
// destructible, need no destructor call when the block goes.
static_assert(std::is_trivially_destructible_v<SampleNode>);
static_assert(std::is_trivially_copyable_v<TEngineSample>);

void SampleLog::BlockDeleter::operator()(SampleNode* block) const
{
    std::allocator<SampleNode>().deallocate(block, Capacity);
}

void SampleLog::AddBlock(std::size_t capacity)
{
    // Owned before the list grows, so that running out of memory there leaks nothing.
    Block block(std::allocator<SampleNode>().allocate(capacity), BlockDeleter{capacity});
    Blocks_.push_back(std::move(block));
    UsedInLastBlock_ = 0;
}

std::size_t SampleLog::RoomInLastBlock() const
{
    return Blocks_.empty() ? 0 : Blocks_.back().get_deleter().Capacity - UsedInLastBlock_;
}

void SampleLog::Reserve(std::size_t count)
{
    if (count > RoomInLastBlock()) AddBlock(std::max(count, kBlockNodes));
}

void SampleLog::AppendSample(const TEngineSample& sample)
{
    if (RoomInLastBlock() == 0) AddBlock(kBlockNodes);
    LinkFresh(std::construct_at(Blocks_.back().get() + UsedInLastBlock_, SampleNode{sample}), 1);
}

void SampleLog::AppendRecords(const uint8_t* records, std::size_t count)
{
    while (count > 0) {
        if (RoomInLastBlock() == 0) AddBlock(kBlockNodes);
        const std::size_t n = std::min(count, RoomInLastBlock());
        SampleNode* first = Blocks_.back().get() + UsedInLastBlock_;
        // One pass with no test per node: every node points at its neighbours in the
        // block; LinkFresh then mends the two ends.
        for (std::size_t i = 0; i < n; ++i) {
            SampleNode* node = first + i;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&node->Sample, records + i * kSampleSize, kSampleSize);
            } else {
                node->Sample = SampleFromBytes(records + i * kSampleSize);
            }
            node->Prev = node - std::ptrdiff_t(i != 0);  // the first one is mended below
            node->Next = node + 1;
        }
        LinkFresh(first, n);
        records += n * kSampleSize;
        count -= n;
    }
}

void SampleLog::LinkFresh(SampleNode* first, std::size_t count)
{
    SampleNode* last = first + (count - 1);
    first->Prev = Tail_;
    last->Next = nullptr;
    if (Head_ == nullptr) {
        Head_ = first;
        Cursor_ = first;
    } else {
        Tail_->Next = first;
    }
    Tail_ = last;
    UsedInLastBlock_ += count;
    Count_ += count;
}

void SampleLog::ClearLog()
{
    std::vector<Block>().swap(Blocks_);
    UsedInLastBlock_ = 0;
    Count_ = 0;
    ++Generation_;
    Head_ = Tail_ = Cursor_ = nullptr;
}

}  // namespace dp
