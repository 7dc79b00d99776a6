#pragma once
// What the system says about a serial device: whether it is there, whether this user
// may open it, and which program holds it. Answers where the system has them (Unix);
// elsewhere only what the serial layer already reported counts.

#include <QString>
#include <QStringList>

#include "ecu/PortOpenError.h"

namespace dp {

// Where programs leave their "LCK..ttyUSB0" lock files, and where the process table is.
struct LockPlaces {
    QStringList folders;
    QString processes = QStringLiteral("/proc");
};
// The system's lock folders, and the folder the serial layer falls back to.
LockPlaces SystemLockPlaces();

// A path as the serial layer takes it: a bare device name lives under /dev.
QString DevicePath(const QString& device);
// The device a port name leads to, links followed: the serial layer's lock file then
// bears the device's own name, as other programs' locks do, whatever link was used.
QString ResolvedDevicePath(const QString& device);
// Whether there is a device at the path, links followed.
DeviceState ExamineDevice(const QString& path);
// Everything PortOpenFacts holds, for a device that failed to open. Opens the device
// itself once to learn why, and closes it again at once.
PortOpenFacts GatherOpenFacts(const QString& device, bool refusedAsLocked, const LockPlaces& places);

}  // namespace dp
