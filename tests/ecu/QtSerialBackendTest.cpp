// The real serial backend on a pseudo-terminal served by the virtual ECU: the bytes
// QSerialPort reads in the event loop and those read from the driver directly must
// come out as one stream in arrival order, and a vanished line must be a read error.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "ecu/EcuLink.h"
#include "ecu/LiveStream.h"
#include "ecu/QtSerialBackend.h"
#include "ecu/StreamFrames.h"
#include "sim/PtyServer.h"

namespace dp {
namespace {

class BackendOnTerminal : public testing::Test {
protected:
    BackendOnTerminal()
    {
        server->start();
        port.setPortName(server->slavePath());
        port.open();
    }
    // Lets the event loop run for a while, as between refresh ticks.
    static void IdleMs(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<sim::PtyServer> server = std::make_unique<sim::PtyServer>(sim::EcuOptions{}, 9600);
    QtSerialBackend port;
    EcuLink link{port};
};

TEST_F(BackendOnTerminal, StreamArrivesWholeWhateverReadsIt)
{
    ASSERT_TRUE(link.EcuInit());
    LiveStream stream(link);
    ASSERT_EQ(stream.Start(9600), StreamStart::Running);
    TEngineSample sample;
    // Ticks until twenty frames are in; the time limit only ends a run that fails.
    QElapsedTimer total;
    total.start();
    while (stream.frames().framesFound() < 20 && total.elapsed() < 10'000) {
        IdleMs(30);
        stream.Poll(sample);
        // A wait that takes what it finds from the driver must leave it to be read.
        if (port.waitForInput(1)) {
            EXPECT_GT(port.inputCount(), 0);
        }
    }
    ASSERT_GE(stream.frames().framesFound(), 20);
    // Stopped by hand so that the end is the unit's end mark, never a pause of the
    // line: the finder sees that mark only where the next frame would have begun, so
    // every byte up to it came in order whichever reader took it.
    const uint8_t stop = 0x30;
    port.write(&stop, 1);
    while (!stream.frames().endMarkSeen() && total.elapsed() < 20'000) {
        IdleMs(5);
        stream.Poll(sample);
    }
    EXPECT_TRUE(stream.frames().endMarkSeen());
    EXPECT_EQ(stream.frames().resyncs(), 0);
}

TEST_F(BackendOnTerminal, AWriteGoesOutWhileBytesKeepArriving)
{
    ASSERT_TRUE(link.EcuInit());
    link.SendCommand(kStreamRequest.data(), int(kStreamRequest.size()));
    StreamFrameFinder finder(kStreamPayload);
    const auto readWaiting = [&] {
        uint8_t b = 0;
        while (port.readByte(b)) finder.feed(&b, 1);
    };
    // The time limits only end a run that fails.
    QElapsedTimer total;
    total.start();
    // Once a frame is confirmed the finder knows where frames begin, and so can tell
    // the end mark from a data byte.
    while (finder.framesFound() < 1 && total.elapsed() < 10'000) {
        IdleMs(5);
        readWaiting();
    }
    ASSERT_GE(finder.framesFound(), 1);
    IdleMs(30);  // QSerialPort reads in the event loop meanwhile
    const uint8_t stop = 0x30;
    port.write(&stop, 1);
    // Without the stop reaching the unit the stream would go on and no end mark would
    // come; with it the stream ends with the mark where a frame would have begun.
    while (!finder.endMarkSeen() && total.elapsed() < 20'000) {
        readWaiting();
        if (!finder.endMarkSeen()) port.waitForInput(1);
    }
    ASSERT_TRUE(finder.endMarkSeen());
    EXPECT_EQ(finder.resyncs(), 0);
    // Only a check that nothing comes: the unit falls silent after its mark.
    EXPECT_FALSE(port.waitForInput(100));
}

TEST_F(BackendOnTerminal, VanishedLineIsAReadError)
{
    ASSERT_TRUE(link.EcuInit());
    server.reset();  // the other end of the line is gone
    uint8_t byte = 0;
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i) {
                port.readByte(byte);
                port.waitForInput(1);
            }
        },
        SerialError);
}

}  // namespace
}  // namespace dp
