// The adapter pulled out while recording and plugged back, over a real pseudo-terminal
// with the QSerialPort backend and the program's own timer, clock and journal: reading
// goes on by itself, nothing is asked or reported, and the log keeps every sample with
// the dropout visible as a gap in time.

#include <QtGlobal>
#ifdef Q_OS_UNIX

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/TForm1.h"
#include "log/Journal.h"
#include "log/SampleLog.h"
#include "sim/PtyServer.h"

namespace dp {
namespace {

constexpr int kPulledMs = 2500;
constexpr double kPulledSeconds = kPulledMs / 1000.0;
// Generous bounds: they end a test that fails, and never pace one that passes.
constexpr int kBoundMs = 30'000;

// Runs the event loop (and so the program's timer) until done, within ms.
bool RunUntil(const std::function<bool()>& done, int ms = kBoundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QByteArray Bytes(const TEngineSample& s)
{
    const SampleBytes b = SampleToBytes(s);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// The serial adapter on a pseudo-terminal behind a fixed link name, pulled on demand.
class Adapter {
public:
    virtual ~Adapter() = default;
    // Starts serving behind link; false (with a reason) when it cannot.
    virtual bool Plug(const QString& link, QString& why) = 0;
    // Pulls it (now, or at its own time) and returns once it is back, within the bound.
    virtual bool PullAndWaitForReturn() = 0;
};

class InProcessAdapter : public Adapter {
public:
    bool Plug(const QString& link, QString&) override
    {
        server_.makeLink(link.toStdString());
        server_.start();
        return true;
    }
    bool PullAndWaitForReturn() override
    {
        server_.replug(kPulledMs);
        return RunUntil([this] { return server_.plugIns() == 1; });
    }

private:
    sim::PtyServer server_{sim::EcuOptions{}, 9600};
};

// dravikprobe-ecusim --replug-after: the pull comes at the simulator's own time.
class SimulatorAdapter : public Adapter {
public:
    static constexpr int kPullAfterSeconds = 6;
    ~SimulatorAdapter() override
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool Plug(const QString& link, QString& why) override
    {
        process_.start(QStringLiteral(DP_ECUSIM_PATH),
                       {QStringLiteral("--link"), link, QStringLiteral("--replug-after"),
                        QString::number(kPullAfterSeconds), QStringLiteral("--replug-gap"), QString::number(kPulledMs)});
        const bool served = process_.waitForStarted(kBoundMs) && process_.waitForReadyRead(kBoundMs);
        if (served) process_.readLine();  // the first terminal's path
        why = QString::fromLocal8Bit(process_.readAllStandardError());
        return served;
    }
    bool PullAndWaitForReturn() override
    {
        // It prints the fresh terminal's path once it is served.
        return RunUntil([this] { return process_.canReadLine(); }, kPullAfterSeconds * 1000 + kBoundMs);
    }

private:
    QProcess process_;
};

struct DropoutCase {
    const char* name;
    bool stream;
    std::function<std::unique_ptr<Adapter>()> adapter;
};

std::ostream& operator<<(std::ostream& os, const DropoutCase& c) { return os << c.name; }

class AdapterDropout : public ::testing::TestWithParam<DropoutCase> {
protected:
    QTemporaryDir dir;
    SampleLog log;
    QStringList errors;
};

TEST_P(AdapterDropout, ReadingResumesByItselfAndTheLogKeepsEverySample)
{
    const QString link = dir.filePath(QStringLiteral("adapter"));
    const std::unique_ptr<Adapter> adapter = GetParam().adapter();
    QString why;
    ASSERT_TRUE(adapter->Plug(link, why)) << why.toStdString();

    MainWindowServices services;  // the program's own port, clock, timer and journal
    services.showError = [this](const QString& text) { errors << text; };
    services.ask = [](Question q) {
        ADD_FAILURE() << "unexpected question " << int(q);
        return Answer::Cancel;
    };
    const QString saved = dir.filePath(QStringLiteral("drive.dgz"));
    services.askSaveLogName = [&] { return saved; };
    services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
    TForm1 form(log, services);
    form.Settings.PortName = link.toStdString();
    form.Settings.UpdatesPerSecond = 20;
    form.Settings.ContinuousStream = GetParam().stream;
    form.sButton1->click();
    ASSERT_TRUE(form.State.Connected) << errors.join('\n').toStdString();
    form.sButton2->click();
    form.sButton3->click();
    ASSERT_TRUE(form.State.Recording);
    ASSERT_EQ(form.Timer1->interval(), 50);
    ASSERT_TRUE(RunUntil([&] { return log.Count() >= 20; }));

    // Pulled: said beside the clock once it is noticed; the recording stays on.
    const auto lost = [&] { return form.Label10->text() == QStringLiteral("адаптер потерян…"); };
    QElapsedTimer sinceReturn;
    std::size_t beforeLoss = 0;
    std::vector<QByteArray> recordedBeforeLoss;
    bool lossSeen = false;
    const auto noteLoss = [&] {
        if (lossSeen || !lost()) return;
        lossSeen = true;
        beforeLoss = log.Count();
        for (const SampleNode* n = log.Head(); n; n = n->Next) recordedBeforeLoss.push_back(Bytes(n->Sample));
    };
    QTimer watcher;  // notes the loss the moment the window shows it, even while pulling
    QObject::connect(&watcher, &QTimer::timeout, noteLoss);
    watcher.start(1);
    ASSERT_TRUE(adapter->PullAndWaitForReturn());
    sinceReturn.start();
    noteLoss();
    watcher.stop();
    ASSERT_TRUE(lossSeen) << "the loss was shown";
    EXPECT_TRUE(form.State.Connected && form.State.Reading && form.State.Recording);
    // The unit may already be read again before the return is noticed here; that nothing
    // was recorded while it was away shows in the samples' times below.
    EXPECT_GE(log.Count(), beforeLoss);

    // Back: reading goes on by itself within three seconds of the return.
    ASSERT_TRUE(RunUntil([&] { return log.Count() > beforeLoss; }));
    const qint64 resumedMs = sinceReturn.elapsed();
    EXPECT_LE(resumedMs, 3000);
    EXPECT_FALSE(lost());
    ASSERT_TRUE(RunUntil([&] { return log.Count() >= beforeLoss + 20; }));
    if (GetParam().stream) {
        EXPECT_TRUE(form.Source().streaming());
    }
    EXPECT_FALSE(form.Source().refused());
    form.sButton3->click();  // recording off before the save

    // Every sample in the saved log and the journal, the dropout a gap in their time.
    std::vector<TEngineSample> all;
    for (const SampleNode* n = log.Head(); n; n = n->Next) all.push_back(n->Sample);
    QByteArray expected("DG");
    for (const TEngineSample& s : all) expected += Bytes(s);
    QFile journal(QDir(dir.path()).filePath(kJournalFileName));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), expected);
    form.N5->trigger();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    for (std::size_t i = 0; i < recordedBeforeLoss.size(); ++i) {
        EXPECT_EQ(Bytes(all[i]), recordedBeforeLoss[i]) << "sample " << i;
    }
    int gaps = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        const float step = all[i].Time - all[i - 1].Time;
        EXPECT_GT(step, 0.0f) << "sample " << i;
        if (i == beforeLoss) {
            EXPECT_GE(step, kPulledSeconds - 0.1) << "the dropout shows in time";
            ++gaps;
        } else if (step > 1.2f) {
            ADD_FAILURE() << "a gap of " << step << " s at sample " << i;
        }
    }
    EXPECT_EQ(gaps, 1);
    // The unit was read after the return, not its last values repeated.
    bool moved = false;
    for (std::size_t i = beforeLoss + 1; i < all.size(); ++i) {
        TEngineSample a = all[i], b = all[beforeLoss - 1];
        a.Time = b.Time = 0;
        moved = moved || Bytes(a) != Bytes(b);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    std::printf("%s: %zu samples before the pull, %zu after; reading resumed %lld ms after the return\n",
                GetParam().name, beforeLoss, all.size() - beforeLoss, static_cast<long long>(resumedMs));
    form.Timer1->stop();
}

const DropoutCase kCases[] = {
    {"Exchanges", false, [] { return std::make_unique<InProcessAdapter>(); }},
    {"Stream", true, [] { return std::make_unique<InProcessAdapter>(); }},
#ifdef DP_ECUSIM_PATH
    {"SimulatorProcess", true, [] { return std::make_unique<SimulatorAdapter>(); }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Pty, AdapterDropout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dp

#endif  // Q_OS_UNIX
