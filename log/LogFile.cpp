#include "log/LogFile.h"

#include "common/FileIo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dp {

namespace {

// A quarter of a megabyte per read or write call: few system calls, and a buffer that
// stays in the cache while a load copies it into the nodes.
constexpr std::size_t kChunkRecords = 4096;

}  // namespace

void SaveLog(const SampleLog& log, const QString& fileName)
{
    if (log.IsEmpty()) return;

    SaveWholeFile(fileName, [&log](QFileDevice& file) {
        WriteExact(file, kLogMagic, sizeof kLogMagic);
        std::vector<uint8_t> buffer(kChunkRecords * kSampleSize);
        std::size_t used = 0;
        for (const SampleNode* node = log.Head(); node != nullptr; node = node->Next) {
            SampleToBytes(node->Sample, buffer.data() + used);
            used += kSampleSize;
            if (used == buffer.size()) {
                WriteExact(file, buffer.data(), qint64(used));
                used = 0;
            }
        }
        if (used > 0) WriteExact(file, buffer.data(), qint64(used));
    });
}

LoadOutcome LoadLog(SampleLog& log, const QString& fileName)
{
    LogReader reader(fileName);
    const LoadOutcome outcome = reader.Open();
    if (outcome != LoadOutcome::Loaded) return outcome;
    log.ClearLog();
    AppendAllRecords(reader, log);
    return outcome;
}

void AppendAllRecords(LogReader& reader, SampleLog& log)
{
    log.Reserve(reader.RecordsAhead());
    const uint8_t* records = nullptr;
    while (const std::size_t count = reader.NextRecords(records)) log.AppendRecords(records, count);
}

LogReader::LogReader(const QString& fileName) : file_(fileName) {}

LoadOutcome LogReader::Open()
{
    if (!QFileInfo::exists(file_.fileName())) return LoadOutcome::Missing;
    // Read-only access, so a log file the user may not write still loads.
    OpenOrThrow(file_, QIODevice::ReadOnly);
    char magic[sizeof kLogMagic];
    ReadExact(file_, magic, sizeof magic);
    if (std::memcmp(magic, kLogMagic, sizeof magic) != 0) return LoadOutcome::WrongMagic;
    // No bigger than the file needs, so a small log costs no zeroed megabyte; a whole
    // record always fits.
    buffer_.resize(std::size_t(std::clamp<qint64>(file_.size(), kSampleSize, kChunkRecords * kSampleSize)));
    return LoadOutcome::Loaded;
}

bool LogReader::Refill()
{
    if (held_ - at_ >= kSampleSize) return true;
    // Keep the bytes of a record split across two reads.
    const std::size_t carried = held_ - at_;
    std::memmove(buffer_.data(), buffer_.data() + at_, carried);
    at_ = 0;
    held_ = carried;
    while (held_ < kSampleSize) {
        const qint64 got = file_.read(reinterpret_cast<char*>(buffer_.data() + held_), qint64(buffer_.size() - held_));
        if (got < 0) throw IoError(file_.errorString());
        if (got == 0) break;
        held_ += std::size_t(got);
    }
    if (held_ == 0) return false;
    if (held_ < kSampleSize) throw IoError(QString::fromLatin1(kReadBeyondEnd));
    return true;
}

bool LogReader::Next(TEngineSample& sample)
{
    if (!Refill()) return false;
    sample = SampleFromBytes(buffer_.data() + at_);
    at_ += kSampleSize;
    return true;
}

std::size_t LogReader::NextRecords(const uint8_t*& records)
{
    if (!Refill()) return 0;
    const std::size_t count = (held_ - at_) / kSampleSize;
    records = buffer_.data() + at_;
    at_ += count * kSampleSize;
    return count;
}

std::size_t LogReader::RecordsAhead() const
{
    const qint64 unread = std::max<qint64>(0, file_.size() - file_.pos());
    return (std::size_t(unread) + (held_ - at_)) / kSampleSize;
}

}  // namespace dp
