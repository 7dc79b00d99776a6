/*
 * Turns the facts about a device that failed to open into one OpenFailure and then into advice.
 * ClassifyOpenFailure checks in a fixed order: device state, a holder or EBUSY, open errors that
 * mean no device, permissions, and the serial layer's lock refusal. OpenFailureAdvice phrases each
 * class and falls back to the caller's reason for Other.
 */
#include "ecu/PortOpenError.h"

#include <cerrno>

namespace dp {

OpenFailure ClassifyOpenFailure(const PortOpenFacts& f)
{
    // Any state but Device settles the class here; errno, holder and permissions are not
    // consulted.
    switch (f.state) {
    case DeviceState::Missing:
    case DeviceState::DanglingLink: return OpenFailure::Gone;
    case DeviceState::NotADevice: return OpenFailure::NotADevice;
    case DeviceState::Device: break;
    }
    // A lock file of a live program or the driver's "exclusive" answer: someone has it.
    if (f.holderPid != 0 || f.openErrno == EBUSY) return OpenFailure::Busy;
    // The node may exist, but an open that finds no device behind it counts as a port that is
    // gone.
    if (f.openErrno == ENOENT || f.openErrno == ENODEV || f.openErrno == ENXIO) return OpenFailure::Gone;
    // A missing read or write permission alone is enough, even when the plain open succeeded.
    if (!f.mayReadWrite || f.openErrno == EACCES || f.openErrno == EPERM) return OpenFailure::Permission;
    // The device opens for us, yet the serial layer refused it: its lock is taken.
    if (f.openErrno == 0 && f.refusedAsLocked) return OpenFailure::Busy;
    return OpenFailure::Other;
}

QString OpenFailureAdvice(const PortOpenFacts& f, const QString& otherReason)
{
    switch (ClassifyOpenFailure(f)) {
    case OpenFailure::Gone:
        // A dangling link means an unplugged adapter, so that case gets plug-in advice rather than
        // "no such port".
        if (f.state == DeviceState::DanglingLink)
            return QStringLiteral("%1 names an adapter that is not plugged in. Plug it in, then connect again.")
                .arg(f.device);
        return QStringLiteral("%1 is gone: no such port. Plug the adapter in or choose another port.").arg(f.device);
    case OpenFailure::NotADevice:
        return QStringLiteral("%1 is not a serial port. Choose a port from the list.").arg(f.device);
    case OpenFailure::Busy:
        if (f.holderPid != 0) {
            // With no name, it reads "process 1234"; with one, "name (process 1234)".
            const QString holder = f.holderName.isEmpty()
                                       ? QStringLiteral("process %1").arg(f.holderPid)
                                       : QStringLiteral("%1 (process %2)").arg(f.holderName).arg(f.holderPid);
            return QStringLiteral("%1 is in use by another program: %2. Close it, then connect again.")
                .arg(f.device, holder);
        }
        return QStringLiteral("%1 is in use by another program. Close it, then connect again.").arg(f.device);
    case OpenFailure::Permission:
        if (f.group.isEmpty())
            return QStringLiteral("No permission to open %1. Ask for read and write access to it.").arg(f.device);
        // When the system has no name for the group, the group may be its number as text; the
        // command is given either way.
        return QStringLiteral("No permission to open %1: it belongs to the group \"%2\". Join it with\n"
                              "    sudo usermod -aG %2 $USER\nthen log out and in again.")
            .arg(f.device, f.group);
    case OpenFailure::Other: break;
    }
    // Other: the device path followed by the serial layer's own reason.
    return QStringLiteral("%1: %2").arg(f.device, otherReason);
}

}  // namespace dp
