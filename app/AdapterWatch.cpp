#include "app/AdapterWatch.h"

namespace dp {

bool AdapterWatch::Lost(const QString& reason, double nowSeconds)
{
    port_.close();
    try {
        source_.Pause();  // the port is closed: only the stream's state is reset
    } catch (const SerialError&) {
    }
    const bool news = !lost_;
    lost_ = true;
    reason_ = reason;
    // An adapter that has just reset needs a moment before it is there again.
    if (news) lastTry_ = nowSeconds;
    return news;
}

bool AdapterWatch::TryReturn(double nowSeconds)
{
    if (!lost_) return true;
    // A clock that went back starts the wait afresh rather than waiting for it.
    if (lastTry_ && nowSeconds >= *lastTry_ && nowSeconds - *lastTry_ < kRetrySeconds) return false;
    lastTry_ = nowSeconds;
    try {
        port_.open();
        // The unit may still be answering the request the loss cut short, or streaming;
        // while it does it hears no handshake. The stop byte ends either.
        link_.SendStop();
        if (link_.EcuInit()) {
            lost_ = false;
            reason_.clear();
            return true;
        }
    } catch (const SerialError& e) {
        reason_ = QString::fromStdString(e.what());
    }
    // Not there yet, or not answering: closed until the next look, so that a device
    // that comes back under the same name is opened afresh.
    port_.close();
    return false;
}

void AdapterWatch::Stop()
{
    lost_ = false;
    reason_.clear();
    lastTry_.reset();
}

}  // namespace dp
