// Any file given to the settings loader: a complete file loads into settings the
// program can use, saving them and loading the result gives the same settings, and
// every value the program could have written comes back exactly as the file held it.

#include <QFile>
#include <algorithm>
#include <string>

#include "PropertyCheck.h"
#include "ScratchFile.h"
#include "app/Settings.h"
#include "common/FileIo.h"

namespace dp::fuzz {

namespace {

uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The short name field for a name: its first 30 characters, '?' for those outside
// Latin-1.
QByteArray ShortFieldOf(const QString& name)
{
    QByteArray field;
    for (const uint letter : name.toUcs4()) {
        if (field.size() == kPortNameMax) break;
        field += letter <= 0xFF ? char(letter) : '?';
    }
    return field;
}

// Settings unlike the defaults, to show which fields a load replaced.
TAppSettings Sentinel()
{
    TAppSettings s;
    s.PortName = "SENTINEL";
    s.BaudIndex = 13;
    s.UpdatesPerSecond = 4;
    s.ContinuousStream = true;
    s.TitleColor = s.ScaleColor = s.NeedleColor = s.DigitColor = 0x123456;
    return s;
}

}  // namespace

void CheckSettingsFileInput(const uint8_t* data, std::size_t size)
{
    const QString path = ScratchPath("param.bin");
    WriteScratch(path, data, size);

    TAppSettings loaded = Sentinel();
    std::string error;
    try {
        LoadSettings(loaded, path);
    } catch (const IoError& e) {
        error = e.what();
    }

    const bool magic = size >= 2 && data[0] == 'D' && data[1] == 'P';
    if (size < 2 || (magic && size < std::size_t(kSettingsFileSize))) {
        DP_PROPERTY(error == kReadBeyondEnd);
        return;
    }
    DP_PROPERTY(error.empty());
    if (!magic) {
        DP_PROPERTY(loaded == Sentinel());
        return;
    }

    // What the program can use: a speed code, a rate the refresh timer can run at.
    DP_PROPERTY(loaded.BaudIndex <= 15);
    DP_PROPERTY(IsUsableRate(loaded.UpdatesPerSecond));

    // Values the program could have written come back exactly. The name is the short
    // field's, or the whole-name field's where that is complete, UTF-8 and agrees with it.
    const TAppSettings defaults;
    const int length = data[2];
    const QByteArray shortName(reinterpret_cast<const char*>(data + 3), std::min(length, kPortNameMax));
    QString expected = length <= kPortNameMax ? QString::fromLatin1(shortName) : QString::fromStdString(defaults.PortName);
    if (length <= kPortNameMax && size >= std::size_t(kSettingsFileSize + 3)) {
        const std::size_t n = std::size_t(data[kSettingsFileSize + 1]) | std::size_t(data[kSettingsFileSize + 2]) << 8;
        if (size >= std::size_t(kSettingsFileSize + 3) + n) {
            const QByteArray whole(reinterpret_cast<const char*>(data + kSettingsFileSize + 3), qsizetype(n));
            const QString decoded = QString::fromUtf8(whole);
            if (decoded.toUtf8() == whole && ShortFieldOf(decoded) == shortName) expected = decoded;
        }
    }
    const QString name = QString::fromStdString(loaded.PortName);
    DP_PROPERTY(name == expected);
    DP_PROPERTY(loaded.BaudIndex == (data[33] <= 15 ? data[33] : defaults.BaudIndex));
    const auto ups = int32_t(U32At(data + 34));
    DP_PROPERTY(loaded.UpdatesPerSecond == (IsUsableRate(ups) ? ups : defaults.UpdatesPerSecond));
    DP_PROPERTY(loaded.TitleColor == U32At(data + 38) && loaded.ScaleColor == U32At(data + 42));
    DP_PROPERTY(loaded.NeedleColor == U32At(data + 46) && loaded.DigitColor == U32At(data + 50));
    // The byte after the plain 54 turns the continuous stream on only when it is 1.
    const bool stream = size > std::size_t(kStreamFlagOffset) && data[kStreamFlagOffset] == 1;
    DP_PROPERTY(loaded.ContinuousStream == stream);

    // The round trip: saved, the file is 54 bytes, one more with the stream on or a name
    // the short field does not hold, and the whole name after that; it loads back to the
    // same settings.
    const QString copy = ScratchPath("param-copy.bin");
    SaveSettings(loaded, copy);
    QFile saved(copy);
    const bool whole = QString::fromLatin1(ShortFieldOf(name)) != name;
    const qint64 tail = whole ? 1 + 2 + name.toUtf8().size() : (stream ? 1 : 0);
    DP_PROPERTY(saved.size() == kSettingsFileSize + tail);
    TAppSettings again = Sentinel();
    LoadSettings(again, copy);
    DP_PROPERTY(again == loaded);
}

}  // namespace dp::fuzz
