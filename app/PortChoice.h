#pragma once
// What the port settings dialog's boxes mean, without the widgets: the speed and rate
// entries and the mapping between the boxes and the settings.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/PortList.h"
#include "app/Settings.h"

namespace dp {

struct SpeedEntry {
    const char* text;
    uint8_t code;  // BaudIndex
};
inline constexpr std::array<SpeedEntry, 6> kSpeedEntries = {{
    {"9600", 7}, {"19200", 9}, {"38400", 10}, {"56000", 11}, {"128000", 14}, {"256000", 15},
}};
inline constexpr std::array<int32_t, 8> kRateEntries = {1, 2, 4, 5, 8, 10, 15, 20};

// What the port box shows before anything is picked or typed.
inline const QString kChoosePort = QStringLiteral("Выберите порт");
// Longest port name taken, in UTF-8 bytes: a path's limit on the systems served.
inline constexpr int kPortNameMaxBytes = 4096;

// The dialog's three boxes as a plain record: the selected entry of each (-1: none)
// and the text the port box shows, which the user may have typed over; the selected
// port entry's own text and the name it stands for; and the check box for the unit's
// continuous stream.
struct PortBoxes {
    int portEntry = -1;
    QString portText;
    int speedEntry = -1;
    int rateEntry = -1;
    bool continuousStream = false;
    QString entryText;
    QString entryName;
};

// The entry that shows a speed code or a rate; -1 when the list does not offer it
// (showing the dialog then leaves that box as it was).
int SpeedEntryForCode(int code);
int RateEntryForRate(int32_t rate);
// The port name typed into the box, or why it cannot be taken: it must name a device
// that is there (a path, a device name under /dev, or a COM name).
struct TypedPort {
    QString name;
    QString refusal;  // empty: taken
};
TypedPort CheckTypedPort(const QString& text);

// "Применить": a picked port entry stores the name it stands for, text typed into the
// port box is checked and stored as typed; each other box with a selected entry sets
// its field, a box without one leaves it unchanged; the check box sets the stream flag.
// A port that cannot be taken changes nothing: the result then says why.
QString ApplyBoxes(const PortBoxes& boxes, TAppSettings& settings);

}  // namespace dp
