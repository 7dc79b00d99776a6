/*
 * Maps between the port dialog's boxes and TAppSettings. The lookups turn stored speed codes and
 * rates into list positions, CheckTypedPort checks a typed name against the device it leads to,
 * and ApplyBoxes writes to the settings only once the port part has been accepted.
 */
#include "app/PortChoice.h"

#include <optional>

#include "ecu/PortFacts.h"
#include "ecu/QtSerialBackend.h"
#include "sim/SimPort.h"

namespace dp {
namespace {

// Guards the index casts below: -1 (nothing selected) or a position past the end sets nothing.
bool Holds(int entry, std::size_t count) { return entry >= 0 && std::size_t(entry) < count; }

}  // namespace

// The first match wins, e.g. code 10 gives entry 2, "38400".
int SpeedEntryForCode(int code)
{
    for (std::size_t i = 0; i < kSpeedEntries.size(); ++i)
        if (kSpeedEntries[i].code == code) return int(i);
    return -1;
}

int RateEntryForRate(int32_t rate)
{
    for (std::size_t i = 0; i < kRateEntries.size(); ++i)
        if (kRateEntries[i] == rate) return int(i);
    return -1;
}

TypedPort CheckTypedPort(const QString& text)
{
    const QString name = text.trimmed();  // as the port is opened
    if (name.isEmpty()) return {name, QStringLiteral("Выберите порт из списка или введите путь к нему")};
    if (name.toUtf8().size() > kPortNameMaxBytes) return {name, QStringLiteral("Слишком длинное имя порта")};
    // The simulator's name is accepted without examining any device.
    if (name == QLatin1String(sim::kVirtualPortName)) return {name, {}};
    // The refusals below quote this path, not the typed text.
    const QString path = DevicePath(DeviceForPortName(name.toStdString()));
    switch (ExamineDevice(path)) {
    case DeviceState::Device: return {name, {}};
    case DeviceState::Missing: return {name, QStringLiteral("Нет такого порта: %1").arg(path)};
    case DeviceState::DanglingLink:
        return {name, QStringLiteral("Адаптер не подключён: %1 ведёт к устройству, которого нет").arg(path)};
    case DeviceState::NotADevice: return {name, QStringLiteral("Это не порт: %1").arg(path)};
    }
    return {name, {}};
}

QString ApplyBoxes(const PortBoxes& boxes, TAppSettings& settings)
{
    std::optional<QString> port;
    // The picked entry is untouched, so the name it stands for is stored, which may differ from
    // the text shown.
    if (boxes.portEntry >= 0 && boxes.portText == boxes.entryText) {
        port = boxes.entryName;
    } else if (boxes.portEntry >= 0 || (boxes.portText != kChoosePort && !boxes.portText.trimmed().isEmpty())) {
        // Typed over an entry, or typed into the box with none picked.
        const TypedPort typed = CheckTypedPort(boxes.portText);
        // Returns before any field is written, so a refused port also leaves speed, rate and
        // stream as they were.
        if (!typed.refusal.isEmpty()) return typed.refusal;
        port = typed.name;
    }
    // No port was picked and nothing but the placeholder or blanks was typed: PortName keeps its
    // value.
    if (port) settings.PortName = port->toStdString();
    if (Holds(boxes.speedEntry, kSpeedEntries.size()))
        settings.BaudIndex = kSpeedEntries[std::size_t(boxes.speedEntry)].code;
    if (Holds(boxes.rateEntry, kRateEntries.size()))
        settings.UpdatesPerSecond = kRateEntries[std::size_t(boxes.rateEntry)];
    settings.ContinuousStream = boxes.continuousStream;
    return {};
}

}  // namespace dp
