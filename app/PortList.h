#pragma once
// The machine's serial ports as the port dialog lists them: under the stable name the
// system gives an adapter where it has one, so the same adapter is found again after a
// replug under any ttyUSBn, and with enough in the entry's text to tell adapters apart.

#include <QString>
#include <vector>

namespace dp {

// Where the system keeps a link per USB serial adapter, named after its maker, model
// and serial number.
inline const QString kSerialByIdFolder = QStringLiteral("/dev/serial/by-id");

// One serial port as the system reports it.
struct SystemPort {
    QString portName;        // "ttyUSB0"
    QString systemLocation;  // "/dev/ttyUSB0"
    QString description;
    QString manufacturer;
    QString serialNumber;
};

// One entry of the port list: the name stored in the settings (the stable link where
// there is one), the entry's text and its tooltip.
struct PortListEntry {
    QString name;
    QString toolTip;
    QString label;  // empty: the name

    QString shown() const { return label.isEmpty() ? name : label; }
    bool operator==(const PortListEntry&) const = default;
};

// The tooltip lines for the facts the system reports; unknown ones are left out.
QString PortToolTip(const QString& device, const QString& description, const QString& manufacturer,
                    const QString& serialNumber);
// The entry's text: the device name, then the maker and the serial number (or the
// description where there is none).
QString PortLabel(const SystemPort& port);
// The link in folder that leads to the device, or an empty text.
QString StableNameFor(const QString& device, const QString& folder);
// The list for the ports, in their order, then the virtual ECU.
std::vector<PortListEntry> ListPorts(const std::vector<SystemPort>& ports, const QString& byIdFolder);
// The machine's serial ports as the system lists them now.
std::vector<PortListEntry> AvailablePorts(const QString& byIdFolder = kSerialByIdFolder);

}  // namespace dp
