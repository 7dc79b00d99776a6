#pragma once
// Where the refresh tick's samples come from on one connection: the two exchanges per
// sample, or the unit's continuous stream when the user wants it and the unit takes it.
// A unit that refuses the stream is read by exchanges until the next connection; a
// unit that falls silent is asked for the stream again now and then, since one that
// lost power comes back idle. When the ticks follow each other as fast as the exchanges
// allow, the next sample's first request goes out at the end of a tick, so that the
// line works while the window draws.

#include <optional>

#include "ecu/EcuLink.h"
#include "ecu/EngineSample.h"
#include "ecu/LiveStream.h"

namespace dp {

class SampleSource {
public:
    explicit SampleSource(EcuLink& link) : link_(link), stream_(link) {}
    // A request it sent ahead is ended, so that the unit is left quiet for whoever
    // connects next.
    ~SampleSource();
    SampleSource(const SampleSource&) = delete;
    SampleSource& operator=(const SampleSource&) = delete;

    // A new connection at this line speed. The stream must not be running.
    void Connect(bool streamWanted, int bitsPerSecond);
    // Starts the stream when it is wanted, not refused, not running yet, and not
    // waiting to ask a silent unit again.
    void Resume();
    // One tick: Time first, then the values of the newest stream frame (kept when none
    // came), or of the two exchanges. Returns whether the unit answered this tick.
    bool Acquire(TEngineSample& sample, float connectionClock);
    // Stops a running stream, or the reply to a request sent ahead, before anything else
    // uses the port, or reading ends.
    void Pause();

    bool streamWanted() const { return wanted_; }
    bool streaming() const { return stream_.running(); }
    // The unit refused the stream on this connection; reading uses the exchanges.
    bool refused() const { return refused_; }
    // The next sample's first request is on the line.
    bool requestAhead() const { return aheadSentAt_.has_value(); }
    const LiveStream& stream() const { return stream_; }

    // A stream this long without a frame is asked for again, and a start nothing
    // answered is tried again after as long: as long as the unit may be silent before
    // the window says so, and never less than a few frame times at the line's speed.
    static constexpr float kQuietSeconds = 3.0f;
    static constexpr int kQuietFrames = 5;

    // Ticks at most this many sample times apart follow each other without waiting; a
    // request sent ahead and read this many sample times later is too old to show.
    static constexpr float kBackToBack = 1.2f;
    static constexpr float kAheadTooOld = 1.6f;

private:
    float QuietLimitSeconds() const;
    // The two exchanges' time on the line at its speed.
    float SampleLineSeconds() const;
    bool AcquireByExchanges(TEngineSample& sample);

    EcuLink& link_;
    LiveStream stream_;
    bool wanted_ = false;
    bool refused_ = false;
    int bitRate_ = 9600;
    float now_ = 0;                 // the connection clock of the latest tick
    float lastFrameAt_ = 0;         // when the stream last brought a frame, or started
    std::optional<float> retryAt_;  // a silent start is tried again from then on
    std::optional<float> lastExchangeAt_;  // the tick that last read by exchanges
    std::optional<float> aheadSentAt_;     // the tick that sent the request on the line
};

}  // namespace dp
