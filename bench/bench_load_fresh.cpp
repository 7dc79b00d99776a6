// Loading a million-sample log as a user meets it: in a process of its own, whose memory
// nothing freed before. Each figure comes from a fresh child process that does one thing
// and times it: "load" runs LoadLog on the file; "read" reads the same file plainly, in one
// call, into memory it has just allocated; "each" appends record by record through
// LogReader::Next and AppendSample, as loading once did, for comparison. Children
// alternate; the report gives each run, the medians and load / read of the medians.
//   bench_load_fresh [runs]     default 7 runs of each

#include "bench/DriveSample.h"
#include "log/LogFile.h"
#include "log/SampleLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 1'000'000;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

dp::TEngineSample Sample(int i) { return dp::bench::DriveSample(i, 20); }

// One timed operation; prints its milliseconds.
int Child(const QString& mode, const QString& path)
{
    if (mode == QLatin1String("load") || mode == QLatin1String("each")) {
        const auto start = Clock::now();
        dp::SampleLog log;
        if (mode == QLatin1String("load")) {
            dp::LoadLog(log, path);
        } else {
            dp::LogReader reader(path);
            reader.Open();
            dp::TEngineSample sample;
            while (reader.Next(sample)) log.AppendSample(sample);
        }
        const double ms = MsSince(start);
        if (log.Count() != std::size_t(kSamples)) return 3;
        std::printf("%.3f\n", ms);
        return 0;
    }
    const auto start = Clock::now();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 3;
    const qint64 size = f.size();
    std::unique_ptr<char[]> bytes(new char[std::size_t(size)]);
    if (f.read(bytes.get(), size) != size) return 3;
    const double ms = MsSince(start);
    if (bytes[0] != 'D') return 3;
    std::printf("%.3f\n", ms);
    return 0;
}

double RunChild(const QString& mode, const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, path});
    if (!child.waitForFinished(120'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s child failed\n", qPrintable(mode));
        std::exit(2);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child")) return Child(args[2], args[3]);
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.dgz"));
    {
        dp::SampleLog log;
        for (int i = 0; i < kSamples; ++i) log.AppendSample(Sample(i));
        dp::SaveLog(log, path);
    }
    RunChild(QStringLiteral("read"), path);  // the file into the page cache for both alike

    std::vector<double> loads, reads, eaches;
    for (int r = 0; r < runs; ++r) {
        // Alternating, so that a busy moment of the machine falls on each alike.
        if (r % 2 == 0) {
            loads.push_back(RunChild(QStringLiteral("load"), path));
            reads.push_back(RunChild(QStringLiteral("read"), path));
            eaches.push_back(RunChild(QStringLiteral("each"), path));
        } else {
            eaches.push_back(RunChild(QStringLiteral("each"), path));
            reads.push_back(RunChild(QStringLiteral("read"), path));
            loads.push_back(RunChild(QStringLiteral("load"), path));
        }
        std::printf("run %d: load %.1f ms, fresh read %.1f ms, ratio %.2f; record by record %.1f ms\n", r + 1,
                    loads.back(), reads.back(), loads.back() / reads.back(), eaches.back());
    }
    const double load = Median(loads), read = Median(reads), each = Median(eaches);
    std::printf("median of %d: load %.1f ms, fresh read %.1f ms, ratio %.2f (%s 2); record by record %.1f ms, "
                "ratio %.2f\n",
                runs, load, read, load / read, load <= 2 * read ? "within" : "above", each, each / read);
    return 0;
}
