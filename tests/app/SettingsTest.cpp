/*
 * Exercises saving and loading param.bin. The file is a fixed 54-byte record (a DP header, a
 * length-prefixed port name field, the speed code and further fields), optionally followed by one
 * stream flag byte. The loader is tested on truncated, foreign and out-of-range files, where it
 * keeps defaults or the fields read so far. The saver is tested on a blocked path, a full disk and
 * a folder that takes no new file, where the old file must survive and no extra file may remain.
 * The last test pins RefreshIntervalMs to rounded milliseconds.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "app/Settings.h"
#include "common/FileIo.h"
#include "support/ReadOnlyFile.h"
#include "support/TinyFileSystem.h"
#include "support/FileBytes.h"
#include "support/SettingsFixture.h"

namespace dp::test {
namespace {


TEST_F(SettingsFile, RoundTripIsExactly54Bytes)
{
    const TAppSettings saved = SettingsSample();
    SaveSettings(saved, path);
    const QByteArray bytes = ReadBytes(path);
    // Without the stream flag, only the fixed part is written: the header at 0, the name length at
    // 2 and the name bytes from 3.
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    EXPECT_EQ(bytes.left(2), QByteArray("DP"));
    EXPECT_EQ(uint8_t(bytes[2]), 12);
    EXPECT_EQ(bytes.mid(3, 12), QByteArray("/dev/ttyUSB0"));
    // The name field spans offsets 3 to 32, which is why names over 30 bytes do not fit and the
    // speed code sits at 33.
    EXPECT_EQ(uint8_t(bytes[33]), 10);
    EXPECT_EQ(bytes.mid(34, 4), QByteArray("\x04\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(46, 4), QByteArray("\x0F\x00\x00\xFF", 4));
    TAppSettings loaded;
    LoadSettings(loaded, path);
    EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsFile, StreamFlagIsOneMoreByteOnlyWhenOn)
{
    TAppSettings on = SettingsSample();
    on.ContinuousStream = true;
    SaveSettings(on, path);
    const QByteArray withFlag = ReadBytes(path);
    // Turning the stream on appends exactly one byte at kStreamFlagOffset, after the 54 bytes.
    ASSERT_EQ(withFlag.size(), kSettingsFileSize + 1);
    EXPECT_EQ(withFlag[kStreamFlagOffset], 1);
    TAppSettings loaded;
    LoadSettings(loaded, path);
    EXPECT_EQ(loaded, on);

    SaveSettings(SettingsSample(), path);
    const QByteArray without = ReadBytes(path);
    ASSERT_EQ(without.size(), kSettingsFileSize);
    EXPECT_EQ(withFlag.left(kSettingsFileSize), without);  // older readers see the same settings
    LoadSettings(loaded, path);  // a 54-byte file turns it off
    EXPECT_FALSE(loaded.ContinuousStream);
}

TEST_F(SettingsFile, StreamFlagOnlyFromTheValueTheProgramWrites)
{
    // Only the value 1 turns the stream on; 0 or any other byte turns it off, and bytes after the
    // flag are ignored.
    const struct {
        const char* name;
        QByteArray tail;
        bool on;
    } cases[] = {
        {"one", QByteArray("\x01", 1), true},
        {"zero", QByteArray("\x00", 1), false},
        {"other value", QByteArray("\x07", 1), false},
        {"more bytes after it", QByteArray("\x01\x05\x05", 3), true},
    };
    SaveSettings(SettingsSample(), path);
    const QByteArray plain = ReadBytes(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, plain + c.tail);
        TAppSettings loaded;
        // Starting from the opposite value proves the load sets the flag in both directions rather
        // than leaving it untouched.
        loaded.ContinuousStream = !c.on;
        LoadSettings(loaded, path);
        EXPECT_EQ(loaded.ContinuousStream, c.on);
    }
}

TEST_F(SettingsFile, ThirtyCharacterNameFillsTheField)
{
    TAppSettings s;
    s.PortName = std::string(30, 'x');
    SaveSettings(s, path);
    const QByteArray bytes = ReadBytes(path);
    // 30 is the largest length the short field holds, so this name needs no tail after the 54
    // bytes.
    EXPECT_EQ(uint8_t(bytes[2]), 30);
    TAppSettings loaded;
    LoadSettings(loaded, path);
    EXPECT_EQ(loaded.PortName, s.PortName);
}

TEST_F(SettingsFile, ShortFileKeepsWhatWasReadAndReportsTheEnd)
{
    SaveSettings(SettingsSample(), path);
    // Cut at 42 bytes, the file ends inside the fixed record: after the name, speed code, rate and
    // title colour, but before the remaining colours.
    WriteBytes(path, ReadBytes(path).left(42));
    TAppSettings s;
    try {
        LoadSettings(s, path);
        FAIL() << "a 42-byte file must fail";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), kReadBeyondEnd);
    }
    // Fields read before the end stay applied even though the load threw, so a caller that catches
    // the error holds a partly loaded struct.
    const TAppSettings file = SettingsSample(), defaults;
    EXPECT_EQ(s.PortName, file.PortName);
    EXPECT_EQ(s.BaudIndex, file.BaudIndex);
    EXPECT_EQ(s.UpdatesPerSecond, file.UpdatesPerSecond);
    EXPECT_EQ(s.TitleColor, file.TitleColor);
    EXPECT_EQ(s.ScaleColor, defaults.ScaleColor);
    EXPECT_EQ(s.NeedleColor, defaults.NeedleColor);
    EXPECT_EQ(s.DigitColor, defaults.DigitColor);
}

TEST_F(SettingsFile, MissingOrForeignFileKeepsDefaults)
{
    TAppSettings s;
    LoadSettings(s, path);
    EXPECT_EQ(s, TAppSettings{});
    // 54 bytes of Z lack the DP header, so no field changes; a missing file likewise changes
    // nothing and throws nothing.
    WriteBytes(path, QByteArray(54, 'Z'));
    LoadSettings(s, path);
    EXPECT_EQ(s, TAppSettings{});
}

TEST_F(SettingsFile, ValuesTheDialogsNeverWriteFallBackToDefaults)
{
    struct Case {
        const char* name;
        int offset;
        QByteArray bytes;
    };
    // Name lengths over 30 point past the name field, and code 16 is beyond the highest code 15.
    // Each resets only its own field to the default, while the colours after it still load.
    const Case cases[] = {
        {"name length 31", 2, QByteArray("\x1F", 1)},
        {"name length 255", 2, QByteArray("\xFF", 1)},
        {"speed code 16", 33, QByteArray("\x10", 1)},
    };
    SaveSettings(SettingsSample(), path);
    const QByteArray good = ReadBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        WriteBytes(path, bad);
        TAppSettings s;
        ASSERT_NO_THROW(LoadSettings(s, path));
        const TAppSettings defaults;
        if (c.offset == 2) {
            EXPECT_EQ(s.PortName, defaults.PortName);
        } else {
            EXPECT_EQ(s.BaudIndex, defaults.BaudIndex);
        }
        EXPECT_EQ(s.DigitColor, SettingsSample().DigitColor);  // the rest still loads
    }
}

// Any rate the timer can run at is kept, also one the dialog does not offer; only
// those that would break the timer fall back to the default.
TEST_F(SettingsFile, RefreshRatesTheTimerCanUseAreKept)
{
    struct Case {
        const char* name;
        int32_t stored;
        int32_t loaded;
    };
    // Rates from 1 to 1000 load as stored; 0, negatives and values over 1000 become the default
    // 10, so RefreshIntervalMs is only ever given a rate that yields a positive interval.
    const Case cases[] = {
        {"three, not in the dialog's list", 3, 3},
        {"one", 1, 1},
        {"a thousand", 1000, 1000},
        {"zero", 0, 10},
        {"negative", -1, 10},
        {"above a thousand", 1001, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAppSettings stored = SettingsSample();
        stored.UpdatesPerSecond = c.stored;
        SaveSettings(stored, path);
        TAppSettings s;
        ASSERT_NO_THROW(LoadSettings(s, path));
        EXPECT_EQ(s.UpdatesPerSecond, c.loaded);
        EXPECT_EQ(s.DigitColor, stored.DigitColor);  // the rest still loads
        EXPECT_GT(RefreshIntervalMs(s.UpdatesPerSecond), 0);
    }
}

TEST_F(SettingsFile, FailedSaveLeavesTheOldFile)
{
    SaveSettings(SettingsSample(), path);
    const QByteArray before = ReadBytes(path);
    // A parent that is a regular file cannot hold the new file, not even for root.
    const QString blocked = path + QStringLiteral("/param.bin");
    // The save fails with IoError and must not touch the existing file at path.
    EXPECT_THROW(SaveSettings(TAppSettings{}, blocked), IoError);
    EXPECT_EQ(ReadBytes(path), before);
}

// Lists only regular files, sorted by name, so a leftover temporary file would show up in the
// comparisons.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// On a disk that is really full the write fails: the save must say so with the
// system's reason and leave the old file whole, not report success over an empty one.
TEST(SettingsOnAFullDisk, SaveFailsWithTheReasonAndKeepsTheOldFile)
{
    TinyFileSystem disk(64);
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.filePath(QStringLiteral("param.bin"));
    SaveSettings(SettingsSample(), path);
    const QByteArray before = ReadBytes(path);
    // Fill takes the remaining space with a file named filler, as the final listing shows.
    disk.Fill();
    try {
        SaveSettings(TAppSettings{}, path);
        FAIL() << "a save onto a full disk must fail";
    } catch (const IoError& e) {
        // The message must carry the system's ENOSPC text, so the write error reaches the caller
        // with its reason.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("No space left on device")), -1) << e.what();
    }
    EXPECT_EQ(ReadBytes(path), before);
    // Only filler and the old param.bin remain, so no temporary file is left behind by the failed
    // save.
    EXPECT_EQ(FilesIn(disk.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("param.bin")}));
}

// A folder that takes no new file (so no temporary file either) still lets a writable
// settings file be overwritten in place; without an old file there is nothing to do
// but report. Overwriting in place needs no new space, so it works on a full disk too.
TEST(SettingsInAnUnwritableFolder, WritableFileIsOverwrittenInPlace)
{
    struct Case {
        const char* name;
        bool oldFile;
        bool fullDisk;
    };
    for (const Case& c : {Case{"old file", true, false}, Case{"no old file", false, false},
                          Case{"old file on a full disk", true, true}}) {
        SCOPED_TRACE(c.name);
        TinyFileSystem disk(64);
        if (!disk.mounted()) GTEST_SKIP() << disk.whyNot().toStdString();
        const QString folder = disk.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("param.bin"));
        TAppSettings old;
        // This name has 23 characters, more than the sample's 12 but still within the 30-byte
        // field, so the overwrite must read back as the sample exactly despite the longer old
        // name.
        old.PortName = "COM12345678901234567890";  // a longer name than the new one
        if (c.oldFile) SaveSettings(old, path);
        if (c.fullDisk) disk.Fill();
        // The folder is locked only after the old file and the filler exist, so the setup writes
        // still succeed.
        const UnwritableFolder unwritable(folder);
        if (!unwritable.enforced()) GTEST_SKIP() << "this file system lets every new file in";
        if (c.oldFile) {
            ASSERT_NO_THROW(SaveSettings(SettingsSample(), path));
            EXPECT_EQ(ReadBytes(path).size(), kSettingsFileSize);
            TAppSettings loaded;
            LoadSettings(loaded, path);
            EXPECT_EQ(loaded, SettingsSample());
        } else {
            EXPECT_THROW(SaveSettings(SettingsSample(), path), IoError);
        }
        // No temporary file may remain, and the case without an old file must create nothing.
        EXPECT_EQ(FilesIn(folder), c.oldFile ? QStringList{QStringLiteral("param.bin")} : QStringList{});
    }
}

TEST_F(SettingsFile, ReadOnlyFileStillLoads)
{
    SaveSettings(SettingsSample(), path);
    // Loading needs only read access, so a file without write permission still loads fully.
    const ReadOnlyFile readOnly(path);
    TAppSettings s;
    LoadSettings(s, path);
    EXPECT_EQ(s, SettingsSample());
}

TEST(RefreshInterval, RoundsToWholeMilliseconds)
{
    // Each interval is 1000 divided by the rate, rounded to the nearest millisecond: 15 gives
    // 66.67, hence 67, and 8 gives exactly 125.
    const std::pair<int, int> cases[] = {{1, 1000}, {2, 500}, {4, 250}, {8, 125}, {10, 100}, {15, 67}, {20, 50}};
    for (auto [ups, ms] : cases) EXPECT_EQ(RefreshIntervalMs(ups), ms) << ups;
}

}  // namespace
}  // namespace dp::test
