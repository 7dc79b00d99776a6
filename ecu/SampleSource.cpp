/*
 * Reads one engine sample per tick, either from the unit's continuous stream or from two exchanges
 * over the link. Acquire sets the tick's clock and calls Resume to start the stream when it is
 * due. It falls back to AcquireByExchanges only when the stream is unwanted or refused. The
 * exchange path remembers tick times, so back-to-back ticks send the next first request ahead, and
 * a late tick or Pause ends that request. Connect resets refusal and every timer, so it comes
 * before each connection's reading.
 */
#include "ecu/SampleSource.h"

#include <algorithm>
#include <utility>

#include "ecu/LiveData.h"

namespace dp {

void SampleSource::Connect(bool streamWanted, int bitsPerSecond)
{
    wanted_ = streamWanted;
    refused_ = false;
    bitRate_ = bitsPerSecond;
    retryAt_.reset();
    lastExchangeAt_.reset();
    aheadSentAt_.reset();
}

SampleSource::~SampleSource()
{
    if (!aheadSentAt_) return;
    try {
        link_.SendStop();
    } catch (const SerialError&) {
        // A port that has gone takes nothing more.
    }
}

void SampleSource::Pause()
{
    stream_.Stop();
    lastExchangeAt_.reset();
    if (!aheadSentAt_) return;
    aheadSentAt_.reset();  // also when the port fails below
    link_.SendStop();
}

float SampleSource::SampleLineSeconds() const
{
    // Ten bit times per byte, and max keeps a zero rate from dividing by zero.
    return float(kSampleLineBytes) * 10.0f / float(std::max(bitRate_, 1));
}

bool SampleSource::AcquireByExchanges(TEngineSample& sample)
{
    const float line = SampleLineSeconds();
    bool sent = false;
    // The mark is cleared before anything can fail, so a failing port leaves no stale request
    // behind.
    if (const std::optional<float> sentAt = std::exchange(aheadSentAt_, std::nullopt)) {
        // With a 0.05 s line, a request sent 0.07 s ago is still fresh (at most 0.08), but one
        // sent 0.1 s ago is not.
        sent = now_ - *sentAt <= kAheadTooOld * line;
        if (!sent) link_.SendStop();  // the window was held up: its reply is old
    }
    const bool backToBack = lastExchangeAt_ && now_ - *lastExchangeAt_ <= kBackToBack * line;
    lastExchangeAt_ = now_;
    // sent tells AcquireSample that the first request is already on the line.
    const bool answered = AcquireSample(link_, sample, now_, sent);
    if (answered && backToBack) {
        SendFirstRequest(link_);
        aheadSentAt_ = now_;
    }
    return answered;
}

float SampleSource::QuietLimitSeconds() const
{
    const float frameSeconds = float(LiveStream::kFrameBytes) * 10.0f / float(std::max(bitRate_, 1));
    // The frame-based limit wins only when a frame takes over 0.6 s at the line's speed.
    return std::max(kQuietSeconds, kQuietFrames * frameSeconds);
}

void SampleSource::Resume()
{
    if (!wanted_ || refused_ || stream_.running()) return;
    // A silent start waits here until retryAt_ and is not tried again on every tick.
    if (retryAt_ && now_ < *retryAt_) return;
    switch (stream_.Start(bitRate_)) {
    case StreamStart::Running:
        retryAt_.reset();
        lastFrameAt_ = now_;
        break;
    case StreamStart::Refused:
        refused_ = true;
        break;
    case StreamStart::Silent:
        retryAt_ = now_ + QuietLimitSeconds();
        break;
    }
}

bool SampleSource::Acquire(TEngineSample& sample, float connectionClock)
{
    sample.Time = connectionClock;
    now_ = connectionClock;
    Resume();
    if (stream_.running()) {
        if (stream_.Poll(sample)) {
            lastFrameAt_ = now_;
            return true;
        }
        // No frame for the quiet limit: stop, then ask at once or schedule the retry.
        if (now_ - lastFrameAt_ >= QuietLimitSeconds()) {
            stream_.Stop();
            Resume();
        }
        return false;
    }
    // Waiting to ask a silent unit for the stream again: exchanges would only meet the
    // same silence, at greater cost to the window.
    if (wanted_ && !refused_) return false;
    return AcquireByExchanges(sample);
}

}  // namespace dp
