/*
 * Tests for the engine log's channel table and its CSV output. The first test writes a marker into
 * every field of a raw record and checks that SampleFromBytes and ChannelValue take each channel
 * from its own offset. The CSV tests compare the text from WriteCsv and CsvRow with exact strings
 * and check that each printed number parses back to the same float. The file tests check that
 * SaveCsv writes what WriteCsv gives, and that a failing save throws IoError and leaves the old
 * file as it was.
 */
#include "support/LogTestSamples.h"
#include "support/ReadOnlyFile.h"
#include "support/TinyFileSystem.h"
#include "common/FileIo.h"
#include "log/Channels.h"
#include "log/CsvExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <iostream>
#include <sstream>

namespace dp {
namespace {

// Empty fields are kept: "a,,b" gives three parts and a trailing separator gives an empty last
// part, so the part count is always the separator count plus one.
std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = text.find(by, from);
        // On the last part `at` is npos, so `at - from` is a huge count that substr cuts down to
        // the rest of the text.
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Each channel must read its own bytes of the 60-byte record: fill every float
// slot with its offset and every flag byte with its offset, then see what each
// channel yields.
TEST(Channels, EachReadsItsFieldOfTheRecord)
{
    uint8_t bytes[kSampleSize] = {};
    // The 13 float slots in bytes 0..51 each hold the float equal to their offset, so the slot at
    // 8 holds 8.0f.
    for (int offset = 0; offset < 52; offset += 4) {
        const float marker = float(offset);
        uint32_t bits;
        std::memcpy(&bits, &marker, 4);
        // The float's bits are stored low byte first.
        for (int k = 0; k < 4; ++k) bytes[offset + k] = uint8_t(bits >> (8 * k));
    }
    // Each of the flag bytes 52..59 holds its own offset, so a channel reading byte 54 yields 54.
    for (int offset = 52; offset < 60; ++offset) bytes[offset] = uint8_t(offset);
    const TEngineSample s = SampleFromBytes(bytes);

    // The offset each channel is expected to read, in kChannels order; offset 0 is read by no
    // channel.
    const int offsets[kChannelCount] = {4, 36, 12, 8, 20, 28, 32, 24, 40, 16,
                                        48, 44, 54, 52, 53, 56, 55, 58, 57, 59};
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        SCOPED_TRACE(kChannels[i].Name);
        EXPECT_EQ(kChannels[i].Index, int(i));
        // The first 12 channels are floats and the other 8 are flag bytes.
        EXPECT_EQ(kChannels[i].Kind, i < 12 ? ChannelKind::Value : ChannelKind::Flag);
        EXPECT_EQ(ChannelValue(kChannels[i], s), float(offsets[i]));
    }
}

TEST(CsvExport, SmallLog)
{
    SampleLog log;
    TEngineSample a;
    a.Time = 0.1f;
    a.EngineSpeed = 812.5f;
    a.CoolantTemp = -50;
    a.O2Sensor = 0.01f;
    a.StartFlag = 100;
    a.EgrFlag = 100;
    log.AppendSample(a);
    TEngineSample b;
    b.Time = 12345.6f;
    b.ThrottleSensor = 5.1f;
    b.SteeringFlag = 100;
    log.AppendSample(b);

    std::ostringstream out;
    WriteCsv(log, out);
    // Time comes first, then one column per channel; fields left unset print as 0, and whole
    // values print with no decimal point (-50, 100).
    EXPECT_EQ(out.str(),
              "Time,RPM,Speed,Throtle,MAF,W temp,Inject,Ignit,A/F,O2,Batery,A/F SL,AAC,"
              "Start,Steering,Neutral,VTC,Fuel pump,Fan,WG,EGR\n"
              "0.1,812.5,0,0,0,-50,0,0,0,0.01,0,0,0,100,0,0,0,0,0,0,100\n"
              "12345.6,0,0,5.1,0,0,0,0,0,0,0,0,0,0,100,0,0,0,0,0,0\n");
}

TEST(CsvExport, EmptyLogGivesTheHeaderOnly)
{
    SampleLog log;
    std::ostringstream out;
    WriteCsv(log, out);
    // With no rows the header still ends with a newline.
    EXPECT_EQ(out.str(), CsvHeader() + "\n");
}

// Every number must read back to exactly the stored float, however awkward.
TEST(CsvExport, NumbersReadBackExactly)
{
    // 0.1 and 1/3 have no short exact decimal, 3.4e38 is close to the float maximum, denorm_min is
    // the smallest subnormal, and -0.0 must keep its sign.
    const float awkward[] = {0.1f, 1.0f / 3.0f, -145.0f, 819187.5f, 1e-7f, 3.4e38f,
                             std::numeric_limits<float>::denorm_min(), -0.0f};
    for (float v : awkward) {
        SCOPED_TRACE(v);
        TEngineSample s;
        s.Time = v;
        s.AirFuelLearnt = v;
        const std::vector<std::string> fields = Split(CsvRow(s), ',');
        // Time plus one field per channel.
        ASSERT_EQ(fields.size(), 1 + kChannelCount);
        // Field 0 is Time and field 11 is the column that AirFuelLearnt lands in.
        for (const std::string& text : {fields[0], fields[11]}) {
            EXPECT_EQ(text.find_first_of(" ;"), std::string::npos) << text;
            float back = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            EXPECT_EQ(r.ec, std::errc());
            EXPECT_EQ(r.ptr, text.data() + text.size());
            EXPECT_EQ(back, v);
            // -0.0 compares equal to 0.0, so its sign is checked on its own.
            EXPECT_EQ(std::signbit(back), std::signbit(v));
        }
    }
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // "<missing>" stands for a file that cannot be opened, so an unreadable file never matches an
    // empty expected text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(CsvFile, HoldsWhatTheTextGives)
{
    SampleLog log;
    test::FillLog(log, 3000);  // more than the write buffer holds
    std::ostringstream expected;
    WriteCsv(log, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.csv"));
    SaveCsv(path, WholeLog(log));
    EXPECT_EQ(ReadFile(path).toStdString(), expected.str());
}

// A CSV that cannot be written whole says why and leaves the old file as it was: on a
// really full disk, and over a file in a folder that takes no new file (writing over
// the old bytes there could leave half a file).
TEST(CsvFile, FailureKeepsTheOldFileAndSaysWhy)
{
    SampleLog log;
    test::FillLog(log, 2000);
    const QByteArray old = "old contents";
    {
        // A small file system, if it can be mounted here; when it cannot, this half is only
        // reported and the unwritable-folder half still runs.
        test::TinyFileSystem disk(64);
        if (disk.mounted()) {
            const QString path = disk.filePath(QStringLiteral("keep.csv"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
            f.close();
            // Leaves 8 kilobytes free, less than the CSV of 2000 samples needs.
            disk.Fill(8);
            try {
                SaveCsv(path, WholeLog(log));
                ADD_FAILURE() << "a CSV onto a full disk must fail";
            } catch (const IoError& e) {
                EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("No space left on device")), -1)
                    << e.what();
            }
            EXPECT_EQ(ReadFile(path), old);
            // Only the filler and the old file may remain, so no temporary file is left behind.
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name),
                      (QStringList{QStringLiteral("filler"), QStringLiteral("keep.csv")}));
        } else {
            std::cout << "full disk part skipped: " << disk.whyNot().toStdString() << '\n';
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    test::UnwritableFolder folder(dir.path());
    // The skip comes after the full-disk half, which has already run by this point.
    if (!folder.enforced()) GTEST_SKIP() << "this file system lets every folder take new files";
    EXPECT_THROW(SaveCsv(path, WholeLog(log)), IoError);
    EXPECT_EQ(ReadFile(path), old);
}

}  // namespace
}  // namespace dp
