// Port names of any length and alphabet in param.bin: the 54 bytes keep what other
// readers expect, the whole name follows, and a damaged tail never replaces a name.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <ostream>

#include "app/Settings.h"
#include "support/RowName.h"
#include "support/FileBytes.h"
#include "support/SettingsFixture.h"

namespace dp::test {
namespace {


struct NameCase {
    const char* name;
    std::string portName;  // UTF-8
    QByteArray shortField;  // what a reader of the 54 bytes finds in the name field
    bool stream;
    int fileSize;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SettingsNames : public SettingsFile, public ::testing::WithParamInterface<NameCase> {};

// Every name comes back exactly; the 54 bytes stay what other readers expect, and the
// file grows only for names the short field cannot hold.
TEST_P(SettingsNames, ComeBackExactlyAndLeaveThe54BytesInPlace)
{
    const NameCase& c = GetParam();
    TAppSettings saved = SettingsSample();
    saved.PortName = c.portName;
    saved.ContinuousStream = c.stream;
    SaveSettings(saved, path);
    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), c.fileSize);
    EXPECT_EQ(uint8_t(bytes[2]), c.shortField.size());
    EXPECT_EQ(bytes.mid(3, c.shortField.size()), c.shortField);
    if (bytes.size() > kSettingsFileSize) {
        EXPECT_EQ(bytes[kStreamFlagOffset], c.stream ? 1 : 0);
    }
    TAppSettings loaded;
    LoadSettings(loaded, path);
    EXPECT_EQ(loaded, saved);

    // A reader of the plain 54 bytes gets the short name and every other field.
    WriteBytes(path, bytes.left(kSettingsFileSize));
    TAppSettings plain;
    LoadSettings(plain, path);
    EXPECT_EQ(QByteArray::fromStdString(QString::fromStdString(plain.PortName).toLatin1().toStdString()), c.shortField);
    plain.PortName = saved.PortName;
    plain.ContinuousStream = saved.ContinuousStream;
    EXPECT_EQ(plain, saved);
}

const std::string kById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
const std::string k255 = "/dev/" + std::string(250, 'n');

INSTANTIATE_TEST_SUITE_P(
    Names, SettingsNames,
    ::testing::Values(
        NameCase{"plain device", "ttyUSB0", "ttyUSB0", false, 54},
        NameCase{"plain device with the stream", "ttyUSB0", "ttyUSB0", true, 55},
        NameCase{"spaces", "/tmp/my port 1", "/tmp/my port 1", false, 54},
        NameCase{"Latin-1 letter", "/tmp/caf\xC3\xA9", "/tmp/caf\xE9", false, 54},
        NameCase{"thirty characters", std::string(30, 'x'), QByteArray(30, 'x'), false, 54},
        NameCase{"thirty-one characters", std::string(31, 'x'), QByteArray(30, 'x'), false, 54 + 1 + 2 + 31},
        NameCase{"stable by-id name", kById, QByteArray::fromStdString(kById.substr(0, 30)), false,
                 54 + 1 + 2 + int(kById.size())},
        NameCase{"stable name with the stream", kById, QByteArray::fromStdString(kById.substr(0, 30)), true,
                 54 + 1 + 2 + int(kById.size())},
        NameCase{"Cyrillic letters", "/dev/\xD0\xB0\xD0\xB4\xD0\xB0\xD0\xBF\xD1\x82\xD0\xB5\xD1\x80", "/dev/???????",
                 false, 54 + 1 + 2 + 19},
        NameCase{"character beyond the basic plane", "/dev/\xF0\x9F\x9A\x97", "/dev/?", false, 54 + 1 + 2 + 9},
        NameCase{"255 bytes", k255, QByteArray::fromStdString(k255.substr(0, 30)), false, 54 + 1 + 2 + 255}),
    RowName());

// A whole-name field that cannot be trusted is passed over: the short name and every
// other field still load, nothing throws.
TEST_F(SettingsFile, DamagedWholeNameFallsBackToTheShortName)
{
    TAppSettings saved = SettingsSample();
    saved.PortName = kById;
    SaveSettings(saved, path);
    const QByteArray good = ReadBytes(path);
    const int nameAt = kSettingsFileSize + 3;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray notUtf8 = good;
    notUtf8[nameAt + 4] = char(0xFF);
    QByteArray disagrees = good;
    disagrees[3 + 5] = 'X';  // the short field now names another port
    QByteArray sizeZero = good.left(nameAt - 2) + QByteArray(2, '\0');
    QByteArray sizeHuge = good;
    sizeHuge[nameAt - 2] = char(0xFF);
    sizeHuge[nameAt - 1] = char(0xFF);
    const Case cases[] = {
        {"length says more than the file holds", good.left(good.size() - 10)},
        {"length 65535 over a short tail", sizeHuge},
        {"length field cut in half", good.left(kSettingsFileSize + 2)},
        {"no length field", good.left(kSettingsFileSize + 1)},
        {"not UTF-8", notUtf8},
        {"length zero", sizeZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        TAppSettings loaded;
        ASSERT_NO_THROW(LoadSettings(loaded, path));
        EXPECT_EQ(loaded.PortName, kById.substr(0, 30));
        EXPECT_EQ(loaded.DigitColor, saved.DigitColor);
        EXPECT_EQ(loaded.UpdatesPerSecond, saved.UpdatesPerSecond);
    }
    WriteBytes(path, disagrees);
    TAppSettings loaded;
    ASSERT_NO_THROW(LoadSettings(loaded, path));
    std::string edited = kById.substr(0, 30);
    edited[5] = 'X';
    EXPECT_EQ(loaded.PortName, edited);  // what the 54 bytes say, not the stale tail
}

}  // namespace
}  // namespace dp::test
