/*
 * Simulates the unit's end of the diagnostic link as timed byte queues: receive puts the program's
 * bytes into toUnit_ with their arrival times, runUntil takes those bytes and stream frame starts
 * in time order, onByte and onCommandByte build a request until 0xF0 hands it to execute, and
 * every outgoing byte goes through send into toPc_ for collect to hand out. No clock is read here,
 * so every change happens inside a collect or nextArrivalUs call, at the time the caller names.
 * The request fields, stream_ and vanished_ hold the protocol state between bytes.
 */
#include "sim/VirtualEcu.h"

#include <algorithm>
#include <limits>

namespace dp::sim {

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr std::size_t kMaxPayload = 255;  // what one length byte can announce

}  // namespace

VirtualEcu::VirtualEcu(EcuOptions options, int64_t startUs)
    : options_(options),
      engine_(options.seed, startUs, options.drive),
      garbageRng_(options.seed ^ 0x5EED0F6A4BA6Eull),
      inputFreeUs_(startUs),
      outputFreeUs_(startUs)
{
    // Clamped so that neither a reply nor a stream start is timed before the byte that caused it.
    options_.slowUs = std::max<int64_t>(0, options_.slowUs);
    engine_.setFaultCodes(options_.faults);
    // Needed because byteUs_ starts at 0; at 9600 bit/s one byte takes (10,000,000 + 4800) / 9600
    // = 1042 µs.
    setBitRate(9600);
}

void VirtualEcu::setOptions(EcuOptions options)
{
    // Seed and drive are kept because engine_ and garbageRng_ were already built from them.
    options.seed = options_.seed;
    options.drive = options_.drive;
    options.slowUs = std::max<int64_t>(0, options.slowUs);
    options_ = options;
    // Makes vanishAfterFrames count only frames sent after this call.
    framesBeforeOptions_ = framesSent_;
    // The stream is already gone (vanishIfDue reset it), so only the handshake and the half-built
    // request are cleared.
    if (vanished_) {
        vanished_ = false;
        handshake_ = 0;
        clearRequest();
    }
}

void VirtualEcu::setBitRate(int bitsPerSecond)
{
    if (bitsPerSecond <= 0) return;
    bitRate_ = bitsPerSecond;
    // Rounded to the nearest microsecond, and never below 1, so that times always move forward.
    byteUs_ = std::max<int64_t>(1, (10'000'000 + bitsPerSecond / 2) / bitsPerSecond);
}

void VirtualEcu::receive(const uint8_t* data, std::size_t count, int64_t nowUs)
{
    if (!data) return;
    // Bytes queue behind any still in flight: at 1042 µs per byte, 3 bytes written at 0 on an idle
    // line arrive at 1042, 2084 and 3126.
    int64_t t = std::max(nowUs, inputFreeUs_);
    for (std::size_t i = 0; i < count; ++i) {
        t += byteUs_;
        toUnit_.push_back({data[i], t});
    }
    inputFreeUs_ = t;
}

void VirtualEcu::collect(int64_t nowUs, std::vector<uint8_t>& out)
{
    // Runs the unit first, so answers caused by bytes that arrived by nowUs are already queued.
    runUntil(nowUs);
    while (!toPc_.empty() && toPc_.front().us <= nowUs) {
        out.push_back(toPc_.front().byte);
        toPc_.pop_front();
    }
}

std::optional<int64_t> VirtualEcu::nextArrivalUs()
{
    for (;;) {
        if (!toPc_.empty()) return toPc_.front().us;
        const int64_t in = toUnit_.empty() ? kNever : toUnit_.front().us;
        const int64_t frame = stream_ ? stream_->nextFrameUs : kNever;
        // Nothing queued, nothing incoming and no stream: the unit stays silent until written to.
        if (in == kNever && frame == kNever) return std::nullopt;
        // Bytes already written are fixed, so handling them ahead of time is safe; a frame
        // is not built early, since a stop written meanwhile could still cancel it.
        if (in > frame) return frame + byteUs_;
        // Handling this input byte can queue a reply, which the next pass then returns.
        runUntil(in);
    }
}

void VirtualEcu::runUntil(int64_t t)
{
    for (;;) {
        const int64_t in = toUnit_.empty() ? kNever : toUnit_.front().us;
        const int64_t frame = stream_ ? stream_->nextFrameUs : kNever;
        // A stop arriving just as a frame would begin cancels that frame.
        if (in <= frame) {
            if (in > t) return;
            const uint8_t b = toUnit_.front().byte;
            toUnit_.pop_front();
            onByte(b, in);
        } else {
            if (frame > t) return;
            sendFrame();
        }
    }
}

void VirtualEcu::onByte(uint8_t b, int64_t t)
{
    // A silent or vanished unit drops every byte unanswered, the handshake included.
    if (options_.silent || vanished_) return;
    if (stream_) {
        // While streaming the unit listens only for the stop; it answers once the frame
        // under way is out.
        if (b == 0x30) {
            stream_.reset();
            engine_.advance(t);
            engine_.endTest();
            reply(0xCF, t);
        }
        return;
    }
    // Data bytes come before the handshake check, so a 0xFF sent as a data byte counts as data.
    if (dataDue_ > 0) {
        --dataDue_;
        if (command_ == 0x5A) {
            // A negative registerLimit counts as 0; with a limit of 2, a third register is refused
            // with 0xFE and left out of the request.
            const std::size_t limit = std::min<std::size_t>(kMaxPayload, std::size_t(std::max(options_.registerLimit, 0)));
            const bool known = HasRegister(b) && registers_.size() < limit;
            if (known) registers_.push_back(b);
            reply(known ? b : 0xFE, t);
        } else {
            testBytes_.push_back(b);
            reply(b, t);
            // The test starts only when both of its bytes are in.
            wantTest_ = testBytes_.size() == 2;
        }
        return;
    }
    if (b == 0xFF) {
        // Saturates at 2, so 0xEF after any run of two or more 0xFF completes the handshake.
        handshake_ = std::min(handshake_ + 1, 2);
        return;
    }
    if (b == 0xEF && handshake_ == 2) {
        handshake_ = 0;
        clearRequest();
        reply(0x10, t);
        return;
    }
    // Any other byte breaks the 0xFF run before being read as a command.
    handshake_ = 0;
    onCommandByte(b, t);
}

void VirtualEcu::onCommandByte(uint8_t b, int64_t t)
{
    switch (b) {
    case 0x5A:
        command_ = b;
        dataDue_ = 1;
        break;
    case 0x0A:
        command_ = b;
        dataDue_ = 2;
        testBytes_.clear();
        wantTest_ = false;
        break;
    case 0xD1:
        wantFaults_ = true;
        break;
    case 0xC1:
        wantClear_ = true;
        break;
    case 0x30:
        engine_.advance(t);
        engine_.endTest();
        clearRequest();
        break;
    case 0xF0:
        execute(t);
        return;
    default:
        return;  // not a command this unit knows: ignored
    }
    // Each known command is echoed inverted, e.g. 0x5A as 0xA5 and 0xD1 as 0x2E.
    reply(uint8_t(~b), t);
}

void VirtualEcu::execute(int64_t t)
{
    // Brings the engine up to t, so the clear and the test take effect from the moment 0xF0
    // arrived.
    engine_.advance(t);
    // A bare 0xF0 with nothing requested ends any running test.
    const bool lone = registers_.empty() && !wantFaults_ && !wantClear_ && !wantTest_;
    if (lone) engine_.endTest();
    if (wantClear_) engine_.clearFaultCodes();
    if (wantTest_) engine_.startTest(testBytes_[0], testBytes_[1]);
    if (!registers_.empty() || wantFaults_) {
        Stream s;
        // Registers take priority: fault codes are streamed only when no register was named.
        s.faults = registers_.empty();
        s.registers = std::move(registers_);
        s.nextFrameUs = std::max(t + options_.slowUs, outputFreeUs_);
        stream_ = std::move(s);
        // With vanishAfterFrames at 0 the stream is dropped before its first frame.
        vanishIfDue();
    }
    clearRequest();
}

void VirtualEcu::sendFrame()
{
    Stream& s = *stream_;
    const int64_t start = s.nextFrameUs;
    engine_.advance(start);

    // Stray bytes go only between frames; % 0xFF gives 0 to 254, so none can look like a frame's
    // 0xFF start.
    if (options_.garbage && !s.first) {
        const int count = 1 + int(garbageRng_.next() % 3);
        for (int i = 0; i < count; ++i) send(uint8_t(garbageRng_.next() % 0xFF), start);
    }
    std::vector<uint8_t> payload;
    if (s.faults) {
        for (const FaultCode& f : engine_.faultCodes()) {
            // Two bytes per code within the 255-byte limit, so at most 127 codes are reported.
            if (payload.size() + 2 > kMaxPayload) break;
            payload.push_back(f.code);
            payload.push_back(f.starts);
        }
        if (payload.empty()) payload = {0x55, 0x00};  // the unit's own "no malfunction" code
    } else {
        const EngineReadings r = engine_.readings();
        for (uint8_t reg : s.registers) payload.push_back(EncodeRegister(r, reg));
        // For example 4 registers with wrongLength 3 give 7 bytes, the last three 0x00; a large
        // negative value gives an empty frame.
        const auto wanted = std::clamp<int64_t>(int64_t(payload.size()) + options_.wrongLength, 0, kMaxPayload);
        payload.resize(std::size_t(wanted), 0x00);
    }
    if (options_.ffInData && !payload.empty()) payload[0] = 0xFF;

    send(0xFF, start);
    send(uint8_t(payload.size()), start);
    for (uint8_t b : payload) send(b, start);
    s.first = false;
    // The next frame starts as soon as this one has left the transmitter, so frames follow one
    // another back to back.
    s.nextFrameUs = outputFreeUs_;
    ++framesSent_;
    vanishIfDue();
}

void VirtualEcu::vanishIfDue()
{
    if (options_.vanishAfterFrames >= 0 && framesSent_ - framesBeforeOptions_ >= options_.vanishAfterFrames) {
        vanished_ = true;
        stream_.reset();
    }
}

void VirtualEcu::reply(uint8_t b, int64_t t) { send(b, t + options_.slowUs); }

void VirtualEcu::send(uint8_t b, int64_t t)
{
    // Bytes leave one after another; each is stamped with the time its last bit arrives, e.g. two
    // bytes sent at 0 on an idle line at 1042 µs per byte arrive at 1042 and 2084.
    outputFreeUs_ = std::max(t, outputFreeUs_) + byteUs_;
    toPc_.push_back({b, outputFreeUs_});
}

void VirtualEcu::clearRequest()
{
    command_ = 0;
    dataDue_ = 0;
    registers_.clear();
    testBytes_.clear();
    wantFaults_ = wantClear_ = wantTest_ = false;
}

}  // namespace dp::sim
