/*
 * Checks the plain functions behind the port dialog and the main window title: mapping stored
 * speed codes and rates to list entries, checking a typed port path, turning the dialog's box
 * state into settings, building the port list and its tooltips, and formatting the title. Most
 * tests are tables of cases run under SCOPED_TRACE, so a failure names its row. The TypedPaths
 * tests use a fixture that lays out real paths, links and files, so CheckTypedPort and ApplyBoxes
 * are exercised against the file system.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "app/PortChoice.h"
#include "app/PortStatus.h"
#include "support/DevicePaths.h"
#include "sim/SimPort.h"

namespace dp {
namespace {

// Settings that differ from the defaults in every field the dialog touches.
TAppSettings Stored()
{
    // Speed code 9 and rate 15 map to speed entry 1 and rate entry 6, and COM7 differs from the
    // default COM1, so any case that leaves a box at -1 shows the stored value surviving
    // untouched.
    TAppSettings s;
    s.PortName = "COM7";
    s.BaudIndex = 9;
    s.UpdatesPerSecond = 15;
    return s;
}

TEST(PortChoice, ShowingSelectsTheEntriesOfOfferedValuesOnly)
{
    struct Case {
        const char* name;
        int code;
        int32_t rate;
        int speedEntry;
        int rateEntry;
    };
    // Offered speed codes are 7, 9, 10, 11, 14 and 15 at entries 0 to 5, and offered rates are 1,
    // 2, 4, 5, 8, 10, 15 and 20 at entries 0 to 7. Any other value gives -1, never the nearest
    // entry: code 8 lies between 7 and 9 yet gives -1, and so do rate 0 and negative rates.
    const Case cases[] = {
        {"defaults", 7, 10, 0, 5},
        {"lowest speed and rate", 7, 1, 0, 0},
        {"highest speed and rate", 15, 20, 5, 7},
        {"38400 at 4 per second", 10, 4, 2, 2},
        {"speed code between offered ones", 8, 8, -1, 4},
        {"custom speed code 0", 0, 5, -1, 3},
        {"code beyond the table", 200, 2, -1, 1},
        {"rate not offered", 11, 3, 3, -1},
        {"rate 0 from a damaged file", 14, 0, 4, -1},
        {"negative rate", 9, -10, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpeedEntryForCode(c.code), c.speedEntry);
        EXPECT_EQ(RateEntryForRate(c.rate), c.rateEntry);
    }
}

// Builds the dialog's box state: the port box's entry index and text, the speed and rate entry
// indices (-1 for none), and the picked entry's shown text and stored name, which default to empty
// for cases where nothing was picked.
PortBoxes B(int entry, const QString& text, int speed, int rate, const QString& entryText = {},
            const QString& entryName = {})
{
    PortBoxes b;
    b.portEntry = entry;
    b.portText = text;
    b.speedEntry = speed;
    b.rateEntry = rate;
    b.entryText = entryText;
    b.entryName = entryName;
    return b;
}

using TypedPaths = test::DevicePaths;

TEST_F(TypedPaths, DevicesThatAreThereAreTakenTheRestRefusedWithAReason)
{
    struct Case {
        const char* name;
        QString typed;
        QString refusal;  // part of the reason; empty: taken as typed (trimmed)
    };
    // Accepted input is kept as typed apart from trimming, so the bare name null stays null rather
    // than becoming /dev/null, while the refusal for a missing bare name quotes it under /dev.
    const Case cases[] = {
        {"pseudo-terminal", Terminal(), {}},
        {"padded with blanks", QStringLiteral("  ") + Terminal() + QStringLiteral(" "), {}},
        {"link with spaces and Cyrillic letters", At(kOddLink), {}},
        {"long link name", At(LongLink().c_str()), {}},
        {"character device", QStringLiteral("/dev/null"), {}},
        {"device name under /dev", QStringLiteral("null"), {}},
        {"virtual ECU", QStringLiteral("VIRTUAL-ECU"), {}},
        {"missing path", At("nothing here"), QStringLiteral("Нет такого порта: ") + At("nothing here")},
        {"missing device name", QStringLiteral("ttyUSB97"), QStringLiteral("Нет такого порта: /dev/ttyUSB97")},
        {"link to an unplugged adapter", At(kUnplugged), QStringLiteral("Адаптер не подключён")},
        {"regular file", At("plain file"), QStringLiteral("Это не порт")},
        {"folder", dir.path(), QStringLiteral("Это не порт")},
        {"empty", QStringLiteral("  "), QStringLiteral("Выберите порт из списка")},
        {"longer than a path may be", QStringLiteral("/dev/") + QString(kPortNameMaxBytes, 'x'),
         QStringLiteral("Слишком длинное имя порта")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedPort typed = CheckTypedPort(c.typed);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(typed.refusal.isEmpty()) << typed.refusal.toStdString();
            EXPECT_EQ(typed.name, c.typed.trimmed());
        } else {
            // Only the start of each reason is fixed, which leaves room for more text after it.
            EXPECT_TRUE(typed.refusal.startsWith(c.refusal)) << typed.refusal.toStdString();
        }
    }
}

TEST_F(TypedPaths, ApplyTakesPickedEntriesAndTypedDevicesAndKeepsTheRest)
{
    const QString byId = At(kUnplugged);
    const QString label = QStringLiteral("ttyUSB0 — FTDI, A50285BI");
    struct Case {
        const char* name;
        PortBoxes boxes;
        std::string portName;
        uint8_t baudIndex;
        int32_t rate;
        bool refused;
    };
    // When the box text equals the picked entry's text, the expected name is the entry's stored
    // name (here the by-id path), not the label. A differing text is checked as a typed path
    // instead, and an emptied or refused text stores nothing, not even the speed and rate the
    // other boxes hold.
    const Case cases[] = {
        {"picked entry stores the name it stands for, 38400 and 4", B(2, label, 2, 2, label, byId),
         byId.toStdString(), 10, 4, false},
        {"every speed entry: 9600", B(-1, kChoosePort, 0, -1), "COM7", 7, 15, false},
        {"every speed entry: 56000", B(-1, kChoosePort, 3, -1), "COM7", 11, 15, false},
        {"every speed entry: 128000", B(-1, kChoosePort, 4, -1), "COM7", 14, 15, false},
        {"every speed entry: 256000", B(-1, kChoosePort, 5, -1), "COM7", 15, 15, false},
        {"highest rate", B(-1, kChoosePort, -1, 7), "COM7", 9, 20, false},
        {"nothing picked or typed keeps everything", B(-1, kChoosePort, -1, -1), "COM7", 9, 15, false},
        {"typed device with nothing picked is taken", B(-1, Terminal(), 1, 0), Terminal().toStdString(), 9, 1, false},
        {"typed device over a picked entry is taken", B(0, QStringLiteral("/dev/null"), -1, -1, label, byId),
         "/dev/null", 9, 15, false},
        {"long typed name is stored whole", B(0, At(LongLink().c_str()), -1, -1, label, byId),
         At(LongLink().c_str()).toStdString(), 9, 15, false},
        {"virtual ECU", B(4, QStringLiteral("VIRTUAL-ECU"), -1, -1, QStringLiteral("VIRTUAL-ECU"), QStringLiteral("VIRTUAL-ECU")),
         sim::kVirtualPortName, 9, 15, false},
        {"entries past the lists change nothing", B(-1, kChoosePort, 6, 8), "COM7", 9, 15, false},
        {"typed missing port changes nothing at all", B(-1, At("nothing"), 1, 0), "COM7", 9, 15, true},
        {"regular file over a picked entry changes nothing", B(0, At("plain file"), 1, 0, label, byId), "COM7", 9,
         15, true},
        {"emptied box over a picked entry changes nothing", B(1, QString(), 1, 0, label, byId), "COM7", 9, 15,
         true},
    };
    // Each case starts from Stored(), so unchanged fields must still read COM7, code 9 and rate
    // 15, and a refusal must leave all three as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAppSettings s = Stored();
        const QString refusal = ApplyBoxes(c.boxes, s);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        EXPECT_EQ(s.PortName, c.portName);
        EXPECT_EQ(s.BaudIndex, c.baudIndex);
        EXPECT_EQ(s.UpdatesPerSecond, c.rate);
        EXPECT_EQ(s.TitleColor, Stored().TitleColor);  // the dialog touches no colour
    }
}

// The list shows an adapter under its by-id link where the system gives one, so the
// stored name finds it again after a replug; entries tell adapters apart by their text.
TEST(PortList, StableNamesAndTextsThatTellAdaptersApart)
{
    // The devices are created as empty plain files in a temporary folder, with a serial/by-id
    // subfolder beside them, mirroring the /dev layout.
    QTemporaryDir dev;
    const QString byId = dev.filePath(QStringLiteral("serial/by-id"));
    ASSERT_TRUE(QDir().mkpath(byId));
    for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyS0"}) {
        QFile f(dev.filePath(QString::fromLatin1(device)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Relative links, as the system makes them.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB1"), byId + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")));
    // This link dangles because its target does not exist, so it must match no listed port and add
    // no entry; the size check of four confirms this.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../gone"), byId + QStringLiteral("/usb-Prolific-if00-port0")));
    const auto at = [&](const char* d) { return dev.filePath(QString::fromLatin1(d)); };
    const std::vector<SystemPort> ports = {
        {"ttyS0", at("ttyS0"), "", "", ""},
        {"ttyUSB0", at("ttyUSB0"), "USB-Serial Controller", "Prolific Technology Inc.", ""},
        {"ttyUSB1", at("ttyUSB1"), "FT232R USB UART", "FTDI", "A50285BI"},
    };
    // Entries keep the order of the given ports, and the virtual ECU is appended last: three ports
    // plus one.
    const std::vector<PortListEntry> list = ListPorts(ports, byId);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "ttyS0");
    EXPECT_EQ(list[0].shown(), "ttyS0");
    EXPECT_EQ(list[1].name, "ttyUSB0");  // no link leads to it
    // With no serial number, the shown text joins the manufacturer and description after the
    // device name; with one, as in entry 2, it shows the manufacturer and serial instead.
    EXPECT_EQ(list[1].shown(), QStringLiteral("ttyUSB0 — Prolific Technology Inc., USB-Serial Controller"));
    EXPECT_EQ(list[2].name, byId + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    EXPECT_EQ(list[2].shown(), QStringLiteral("ttyUSB1 — FTDI, A50285BI"));
    EXPECT_TRUE(list[2].toolTip.contains(QStringLiteral("Описание: FT232R USB UART")));
    EXPECT_TRUE(list[2].toolTip.contains(list[2].name));
    EXPECT_EQ(list[3].name, QString::fromLatin1(sim::kVirtualPortName));
    EXPECT_EQ(list[3].shown(), QString::fromLatin1(sim::kVirtualPortName));

    // A missing by-id folder, or a link whose target is gone, yields an empty name, as for the
    // unlinked ttyUSB0 in list[1].
    EXPECT_EQ(StableNameFor(at("ttyUSB0"), dev.filePath(QStringLiteral("no such folder"))), QString());
    EXPECT_EQ(StableNameFor(at("gone"), byId), QString());
}

TEST(PortChoice, ToolTipNamesWhatTheSystemKnows)
{
    struct Case {
        const char* name;
        const char* device;
        const char* description;
        const char* manufacturer;
        const char* serial;
        QString expected;
    };
    // Lines come in a fixed order: device, description, manufacturer, serial. A fact that is empty
    // or only blanks is left out, and with no facts at all the tooltip is empty rather than a bare
    // heading.
    const Case cases[] = {
        {"all facts", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI",
         QStringLiteral("Устройство: /dev/ttyUSB0\nОписание: FT232R USB UART\n"
                        "Производитель: FTDI\nСерийный номер: A50285BI")},
        {"built-in port without vendor data", "/dev/ttyS0", "", "", "", QStringLiteral("Устройство: /dev/ttyS0")},
        {"blank facts are left out", "COM3", "  ", "Prolific", "", QStringLiteral("Устройство: COM3\nПроизводитель: Prolific")},
        {"nothing known", "", "", "", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortToolTip(QString::fromUtf8(c.device), QString::fromUtf8(c.description),
                              QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.serial)),
                  c.expected);
    }
}

TEST(PortChoice, MachinePortsAreListedOnceAndTheVirtualEcuLast)
{
    // This runs against the real machine, so it checks only what must hold on any host; the
    // non-empty assertion relies on the virtual ECU being appended.
    const std::vector<PortListEntry> ports = AvailablePorts();  // the machine's own by-id links
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back().name, QString::fromLatin1(sim::kVirtualPortName));
    EXPECT_FALSE(ports.back().toolTip.isEmpty());
    for (const PortListEntry& port : ports) {
        SCOPED_TRACE(port.name.toStdString());
        // Names as the serial layer takes them: a device name, or a stable link.
        EXPECT_TRUE(!port.name.contains(QLatin1Char('/')) || port.name.startsWith(kSerialByIdFolder));
        // Each name must occur exactly once, so a device reached both directly and through a by-id
        // link is not listed twice.
        EXPECT_EQ(std::count_if(ports.begin(), ports.end(), [&](const PortListEntry& p) { return p.name == port.name; }), 1);
    }
}

TEST(MainWindowTitle, NamesPortSpeedAndConnection)
{
    struct Case {
        const char* name;
        std::string port;
        int code;
        bool connected;
        QString title;
    };
    // Speed codes become the bit rate in the title: 7 gives 9600, 10 gives 38400, 13 gives 115200
    // and 15 gives 256000, so code 13 prints even though the dialog offers no entry for it. An
    // empty port name is replaced by fixed wording, and the last case passes UTF-8 bytes in a
    // std::string that must be decoded as UTF-8.
    const Case cases[] = {
        {"defaults", "COM1", 7, false, QStringLiteral("DravikProbe — COM1, 9600 бит/с — не подключено")},
        {"connected", "/dev/ttyUSB0", 10, true, QStringLiteral("DravikProbe — /dev/ttyUSB0, 38400 бит/с — подключено")},
        {"speed code only the file holds", "ttyS0", 13, false,
         QStringLiteral("DravikProbe — ttyS0, 115200 бит/с — не подключено")},
        {"no port", "", 15, false, QStringLiteral("DravikProbe — порт не выбран, 256000 бит/с — не подключено")},
        {"Cyrillic name", "/dev/\xD0\xB0\xD0\xB4", 7, true,
         QStringLiteral("DravikProbe — /dev/ад, 9600 бит/с — подключено")},
    };
    for (const Case& c : cases) EXPECT_EQ(MainWindowTitle(c.port, c.code, c.connected), c.title) << c.name;
}

}  // namespace
}  // namespace dp
