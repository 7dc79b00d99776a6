#pragma once
// Why a serial port would not open, told so the user knows what to do: a port that is
// gone, a path that is no device, a port another program holds (and which one, where
// its lock file tells), or a port the user may not open (and which group grants it).

#include <QString>
#include <cstdint>

namespace dp {

enum class DeviceState {
    Missing,       // nothing at the path
    DanglingLink,  // a link whose device is gone (an unplugged adapter's by-id name)
    NotADevice,    // a regular file or folder
    Device,        // a character device: a serial port, a pseudo-terminal
};

// What the system says about the device; gathered by GatherOpenFacts, made up in tests.
struct PortOpenFacts {
    QString device;  // the path that was opened
    DeviceState state = DeviceState::Device;
    bool mayReadWrite = true;  // the device's permissions let this user read and write it
    QString group;             // the device's group as the system names it; empty: unknown
    int openErrno = 0;         // why a plain open of the device failed; 0: it opened
    bool refusedAsLocked = false;  // the serial layer refused it as locked by someone else
    int64_t holderPid = 0;         // a live process whose lock file names the device; 0: none
    QString holderName;            // that process's name, where the system tells
};

enum class OpenFailure { Gone, NotADevice, Busy, Permission, Other };

OpenFailure ClassifyOpenFailure(const PortOpenFacts& facts);
// One or two sentences on what happened and what to do; otherReason serves the cases
// the facts do not explain.
QString OpenFailureAdvice(const PortOpenFacts& facts, const QString& otherReason);

}  // namespace dp
