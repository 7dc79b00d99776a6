#include "app/Settings.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "common/FileIo.h"

namespace dp {
namespace {

uint32_t ReadU32(QIODevice& f)
{
    uint8_t b[4];
    ReadExact(f, b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void PutU32(uint8_t* out, uint32_t v)
{
    for (int k = 0; k < 4; ++k) out[k] = uint8_t(v >> (8 * k));
}

// The whole name as UTF-8, cut at a character boundary where the length field could
// not say its size (a name the dialog never takes).
QByteArray WholeName(const std::string& portName)
{
    QString name = QString::fromStdString(portName);
    QByteArray utf8 = name.toUtf8();
    while (utf8.size() > kLongNameMaxBytes) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        utf8 = name.toUtf8();
    }
    return utf8;
}

// The long name field when it is whole, valid UTF-8 and agrees with the short field;
// nothing otherwise, so a cut or foreign tail never replaces a name that loaded.
std::optional<std::string> ReadWholeName(QIODevice& f, const std::string& shortName)
{
    uint8_t size[2];
    if (f.read(reinterpret_cast<char*>(size), 2) != 2) return std::nullopt;
    const qint64 n = qint64(size[0]) | qint64(size[1]) << 8;
    const QByteArray utf8 = f.read(n);
    if (utf8.size() != n) return std::nullopt;  // the length says more than the file holds
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString name = decode(utf8);
    if (decode.hasError()) return std::nullopt;
    const std::string whole = name.toStdString();
    if (ShortPortName(whole) != shortName) return std::nullopt;
    return whole;
}

}  // namespace

bool IsOfferedRate(int32_t ups)
{
    for (int r : {1, 2, 4, 5, 8, 10, 15, 20})
        if (ups == r) return true;
    return false;
}

bool IsUsableRate(int32_t ups) { return ups >= kMinUpdatesPerSecond && ups <= kMaxUpdatesPerSecond; }

int RefreshIntervalMs(int32_t ups)
{
    if (!IsUsableRate(ups)) ups = TAppSettings{}.UpdatesPerSecond;
    return int(std::lround(1000.0 / ups));
}

std::string ShortPortName(const std::string& portName)
{
    // Characters, not UTF-16 units: a letter beyond the basic plane is one '?'.
    const QList<uint> letters = QString::fromStdString(portName).toUcs4();
    QString name;
    for (qsizetype i = 0; i < std::min<qsizetype>(letters.size(), kPortNameMax); ++i)
        name += letters[i] <= 0xFF ? QChar(char16_t(letters[i])) : QLatin1Char('?');
    return name.toStdString();
}

bool NeedsWholeName(const std::string& portName) { return ShortPortName(portName) != portName; }

void LoadSettings(TAppSettings& s, const QString& fileName)
{
    if (!QFile::exists(fileName)) return;
    QFile f(fileName);
    OpenOrThrow(f, QIODevice::ReadOnly);  // a settings file the user may not write still loads
    char magic[2];
    ReadExact(f, magic, 2);
    if (magic[0] != 'D' || magic[1] != 'P') return;

    const TAppSettings defaults;
    std::array<uint8_t, 1 + kPortNameMax> name{};
    ReadExact(f, name.data(), qint64(name.size()));
    const int length = name[0];
    s.PortName = length <= kPortNameMax
                     ? QString::fromLatin1(reinterpret_cast<const char*>(&name[1]), length).toStdString()
                     : defaults.PortName;
    uint8_t baud = 0;
    ReadExact(f, &baud, 1);
    s.BaudIndex = baud <= 15 ? baud : defaults.BaudIndex;
    const int32_t ups = int32_t(ReadU32(f));
    // A rate the dialog does not offer still works; only those that break the timer go.
    s.UpdatesPerSecond = IsUsableRate(ups) ? ups : defaults.UpdatesPerSecond;
    s.TitleColor = ReadU32(f);
    s.ScaleColor = ReadU32(f);
    s.NeedleColor = ReadU32(f);
    s.DigitColor = ReadU32(f);
    // Absent in files of the plain 54 bytes: off.
    char stream = 0;
    s.ContinuousStream = f.read(&stream, 1) == 1 && stream == 1;
    if (length <= kPortNameMax) {
        if (const auto whole = ReadWholeName(f, s.PortName)) s.PortName = *whole;
    }
}

void SaveSettings(const TAppSettings& s, const QString& fileName)
{
    QByteArray bytes(kSettingsFileSize, '\0');
    bytes[0] = 'D';
    bytes[1] = 'P';
    const QByteArray name = QString::fromStdString(ShortPortName(s.PortName)).toLatin1();
    bytes[2] = char(name.size());
    bytes.replace(3, name.size(), name);
    auto* at = reinterpret_cast<uint8_t*>(bytes.data());
    at[33] = s.BaudIndex;
    PutU32(at + 34, uint32_t(s.UpdatesPerSecond));
    PutU32(at + 38, s.TitleColor);
    PutU32(at + 42, s.ScaleColor);
    PutU32(at + 46, s.NeedleColor);
    PutU32(at + 50, s.DigitColor);
    // Readers of the plain 54 bytes stop before what follows.
    const bool whole = NeedsWholeName(s.PortName);
    if (s.ContinuousStream || whole) bytes.append(char(s.ContinuousStream ? 1 : 0));
    if (whole) {
        const QByteArray utf8 = WholeName(s.PortName);
        bytes.append(char(utf8.size() & 0xFF));
        bytes.append(char(utf8.size() >> 8));
        bytes.append(utf8);
    }

    SaveWholeFile(fileName, [&](QFileDevice& f) { WriteExact(f, bytes.constData(), bytes.size()); });
}

}  // namespace dp
