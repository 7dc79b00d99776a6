/*
 * Turns engine samples into CSV lines and writes them to a stream or to a file. CsvHeader and
 * CsvRow walk kChannels in the same order, so each value lands under its channel's name. WriteCsv
 * pulls samples from a SampleSource until it returns null, and WholeLog builds such a source that
 * walks the log's nodes from Head. SaveCsv writes through CheckedFileBuffer. That way an error
 * thrown by WriteExact, which the stream alone would turn into a bad bit, reaches SaveWholeFile as
 * the original exception.
 */
#include "log/CsvExport.h"

#include "common/FileIo.h"
#include "log/Channels.h"

#include <QFileDevice>

#include <charconv>
#include <exception>
#include <streambuf>
#include <vector>

namespace dp {

namespace {

void AppendNumber(std::string& line, float value)
{
    // Room to spare for the shortest form of any float.
    char text[32];
    // Without a format, to_chars gives the shortest text that round-trips.
    const auto result = std::to_chars(text, text + sizeof text, value);
    line.append(text, result.ptr);
}

// An output stream's buffer that hands full pieces to a file through WriteExact. A
// failure is kept (a stream would only set its bad bit) and thrown again afterwards.
class CheckedFileBuffer : public std::streambuf {
public:
    explicit CheckedFileBuffer(QFileDevice& file) : file_(file), buffer_(64 * 1024)
    {
        // The put area is the whole 64 KiB vector, so overflow runs only once it is full.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    void RethrowFailure() const
    {
        if (failure_) std::rethrow_exception(failure_);
    }

protected:
    int_type overflow(int_type c) override
    {
        // Drains the full buffer before storing c in the emptied area; an eof c only drains.
        // Returning eof on failure makes the stream set its bad bit.
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        // After the first failure nothing more is written, and failure_ keeps that first
        // exception.
        if (failure_) return false;
        try {
            WriteExact(file_, pbase(), pptr() - pbase());
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
        // The put pointers are reset only after a successful write.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    QFileDevice& file_;
    std::vector<char> buffer_;
    std::exception_ptr failure_;
};

}  // namespace

std::string CsvHeader()
{
    std::string line = "Time";
    for (const Channel& channel : kChannels) {
        line += ',';
        line += channel.Name;
    }
    return line;
}

std::string CsvRow(const TEngineSample& sample)
{
    std::string line;
    AppendNumber(line, sample.Time);
    for (const Channel& channel : kChannels) {
        line += ',';
        if (channel.Kind == ChannelKind::Flag) {
            line += std::to_string(unsigned(sample.*channel.FlagField));
        } else {
            AppendNumber(line, sample.*channel.ValueField);
        }
    }
    return line;
}

void WriteCsv(std::ostream& out, const SampleSource& next)
{
    out << CsvHeader() << '\n';
    while (const TEngineSample* sample = next()) out << CsvRow(*sample) << '\n';
}

SampleSource WholeLog(const SampleLog& log)
{
    // Captures its own copy of the node pointer and advances it on each call, so the log must
    // outlive the source.
    return [node = log.Head()]() mutable -> const TEngineSample* {
        if (node == nullptr) return nullptr;
        const TEngineSample* sample = &node->Sample;
        node = node->Next;
        return sample;
    };
}

void WriteCsv(const SampleLog& log, std::ostream& out) { WriteCsv(out, WholeLog(log)); }

void SaveCsv(const QString& fileName, const SampleSource& next)
{
    SaveWholeFile(
        fileName,
        [&](QFileDevice& file) {
            CheckedFileBuffer buffer(file);
            std::ostream out(&buffer);
            WriteCsv(out, next);
            // The flush calls sync, which drains the last part-filled buffer. RethrowFailure then
            // raises WriteExact's own error ahead of the generic one below.
            out.flush();
            buffer.RethrowFailure();
            if (!out) throw IoError(QStringLiteral("%1: write error").arg(file.fileName()));
        },
        InPlace::Refused);
}

}  // namespace dp
