#pragma once
// The program's settings and their file "param.bin" (54 bytes, little-endian, and a
// tail that readers of the 54 bytes ignore).
//
// Tail, present only when needed: byte 54 the continuous stream flag (0 or 1); then,
// only for a port name that the 30 Latin-1 characters at offset 2 cannot hold whole,
// a 16-bit little-endian byte count and the whole name in UTF-8. The short field then
// holds the name's first 30 characters, '?' for those outside Latin-1, so an older
// reader still finds every other field in place.

#include <QString>
#include <cstdint>
#include <string>

namespace dp {

struct TAppSettings {
    std::string PortName = "COM1";  // UTF-8; up to kLongNameMaxBytes bytes
    uint8_t BaudIndex = 7;          // speed code 0..15; 7 is 9600 bit/s
    int32_t UpdatesPerSecond = 10;
    // Colours as 0x00BBGGRR; a top byte of 0xFF names a system colour.
    uint32_t TitleColor = 0xFFFFFF;
    uint32_t ScaleColor = 0x008000;
    uint32_t NeedleColor = 0x0000FF;
    uint32_t DigitColor = 0xFFFFFF;
    // Live data as the unit's continuous stream rather than two exchanges per sample.
    // Stored as one byte after the 54 others, and only when on, so older readers,
    // which stop at 54 bytes, still read the file.
    bool ContinuousStream = false;

    bool operator==(const TAppSettings&) const = default;
};

inline constexpr int kSettingsFileSize = 54;
inline constexpr int kStreamFlagOffset = 54;
inline constexpr int kPortNameMax = 30;  // characters in the short name field
inline constexpr int kLongNameMaxBytes = 0xFFFF;  // what the whole name's length field holds
inline const QString kSettingsFileName = QStringLiteral("param.bin");

// The port name as the 54-byte field holds it: the first 30 characters, '?' for
// characters outside Latin-1.
std::string ShortPortName(const std::string& portName);
// Whether the name needs the whole-name field to come back exactly.
bool NeedsWholeName(const std::string& portName);

bool IsOfferedRate(int32_t updatesPerSecond);
// Rates the refresh timer can run at: below one a second there is no interval, above
// a thousand it would round to zero.
inline constexpr int32_t kMinUpdatesPerSecond = 1;
inline constexpr int32_t kMaxUpdatesPerSecond = 1000;
bool IsUsableRate(int32_t updatesPerSecond);
// Refresh interval in ms: 1000 / UpdatesPerSecond, rounded; the default for an unusable rate.
int RefreshIntervalMs(int32_t updatesPerSecond);

// Fills the settings from the file when it exists and begins with "DP"; otherwise leaves
// them. Throws IoError on a failing read; fields read before the failure keep the file's
// values. Values that cannot work (a short name longer than 30, a speed code above 15, a
// rate the timer cannot run at) fall back to their defaults. A whole-name field that is
// cut short, not UTF-8 or does not agree with the short field is ignored.
void LoadSettings(TAppSettings& settings, const QString& fileName = kSettingsFileName);
// Writes all fields. The old file is replaced only once the new one is complete; in a
// folder that takes no new file, a writable old file is overwritten in place.
void SaveSettings(const TAppSettings& settings, const QString& fileName = kSettingsFileName);

}  // namespace dp
