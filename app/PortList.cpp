/*
 * Builds the port dialog's entries from the ports the system reports. Each port gets a label from
 * its maker and its serial number or description, a tooltip with every fact that is known, and,
 * where a link in the by-id folder resolves to the same device, that link as the stored name.
 * AvailablePorts reads the live list from QSerialPortInfo, and ListPorts always ends the list with
 * the simulator.
 */
#include "app/PortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

#include "sim/SimPort.h"

namespace dp {

QString PortToolTip(const QString& device, const QString& description, const QString& manufacturer,
                    const QString& serialNumber)
{
    QStringList lines;
    // Pointers let one loop pair each label with its value; the labels are UTF-8 literals, hence
    // fromUtf8 below.
    const std::pair<const char*, const QString*> facts[] = {{"Устройство", &device},
                                                            {"Описание", &description},
                                                            {"Производитель", &manufacturer},
                                                            {"Серийный номер", &serialNumber}};
    for (const auto& [label, value] : facts)
        if (!value->trimmed().isEmpty()) lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(label), *value);
    return lines.join(QLatin1Char('\n'));
}

QString PortLabel(const SystemPort& port)
{
    QStringList about;
    // The serial number tells two adapters of the same model apart; the description is used only
    // when there is no serial number.
    const QString which = port.serialNumber.trimmed().isEmpty() ? port.description : port.serialNumber;
    for (const QString& fact : {port.manufacturer, which})
        if (!fact.trimmed().isEmpty() && !about.contains(fact.trimmed())) about << fact.trimmed();
    if (about.isEmpty()) return port.portName;
    return port.portName + QStringLiteral(" — ") + about.join(QStringLiteral(", "));
}

QString StableNameFor(const QString& device, const QString& folder)
{
    // An empty result means the device path does not resolve, and then no stable name is offered.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty()) return {};
    // System is needed to list links whose target is gone; Name order makes the first match
    // predictable when several links lead to one device.
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (!link.isSymLink()) continue;
        // Links are compared by the file they finally resolve to, so a relative link such as
        // ../../ttyUSB0 matches.
        if (QFileInfo(link.symLinkTarget()).canonicalFilePath() == target) return link.absoluteFilePath();
    }
    return {};
}

std::vector<PortListEntry> ListPorts(const std::vector<SystemPort>& ports, const QString& byIdFolder)
{
    std::vector<PortListEntry> list;
    for (const SystemPort& port : ports) {
        // A port with no link in the folder, or a missing folder, falls back to the plain port
        // name.
        const QString stable = StableNameFor(port.systemLocation, byIdFolder);
        QString toolTip = PortToolTip(port.systemLocation, port.description, port.manufacturer, port.serialNumber);
        if (!stable.isEmpty()) toolTip += QStringLiteral("\nПостоянное имя: ") + stable;
        list.push_back({stable.isEmpty() ? port.portName : stable, toolTip, PortLabel(port)});
    }
    // An empty label makes shown() give the name itself.
    list.push_back({QString::fromLatin1(sim::kVirtualPortName),
                    QStringLiteral("Встроенный имитатор ЭБУ: работает без адаптера и автомобиля"), QString()});
    return list;
}

std::vector<PortListEntry> AvailablePorts(const QString& byIdFolder)
{
    std::vector<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(
            {info.portName(), info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber()});
    return ListPorts(ports, byIdFolder);
}

}  // namespace dp
