#pragma once
// The application's font and skin, as the program sets them up at start; the
// whole-program benchmarks use the same, so they draw what a user sees.

class QApplication;

namespace dp {

void ApplyApplicationLook(QApplication& app);

}  // namespace dp
