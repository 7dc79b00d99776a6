#pragma once
// Forcing a file's written data onto the disk. Written data otherwise waits in the
// system's cache for up to half a minute, and a power cut (a laptop's battery running
// flat in the car) takes it along.

class QFileDevice;

namespace dp {

// Returns once what was written to the open file is on the disk itself; throws IoError
// with the system's reason when the disk refuses. Costs a disk round trip (milliseconds),
// so callers do it now and then, not per write.
void ForceToDisk(QFileDevice& file);

}  // namespace dp
