#pragma once
// Shows errors one at a time. While a report is on screen the refresh timer keeps
// firing and the recording goes on; a failing tick raises no report (the main window
// waits for a lost adapter instead).

#include <QString>
#include <functional>
#include <utility>

namespace dp {

// What the user is told when memory runs out; the program goes on.
inline constexpr const char* kOutOfMemory = "Out of memory";

class ErrorReporter {
public:
    using Presenter = std::function<void(const QString&)>;
    explicit ErrorReporter(Presenter presenter) : presenter_(std::move(presenter)) {}

    // Returns whether the report was shown: not while another box is up, which
    // already has the user's attention.
    bool report(const QString& text)
    {
        if (showing_) return false;
        showing_ = true;
        presenter_(text);
        showing_ = false;
        return true;
    }
    bool isShowing() const { return showing_; }

private:
    Presenter presenter_;
    bool showing_ = false;
};

}  // namespace dp
