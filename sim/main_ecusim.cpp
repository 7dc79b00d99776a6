// dravikprobe-ecusim: a virtual ECU on a pseudo-terminal, for trying the program (or any
// serial software) without a car. Prints the terminal's path on its first line.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "sim/FaultCodeList.h"
#include "sim/PtyServer.h"

namespace {

// Reads the command line into unit options, a line speed, a link path and replug timing, serves
// the unit through a PtyServer on its own thread, and prints each terminal path as it is plugged
// in. The main thread blocks SIGINT and SIGTERM before the server starts, then waits for one of
// them, first with a timeout when a replug is due and without one afterwards. It returns 2 for
// unusable arguments, 1 when serving fails and 0 otherwise.
constexpr const char* kUsage =
    "Usage: dravikprobe-ecusim [options]\n"
    "Serves a virtual engine control unit on a pseudo-terminal; prints its path first.\n"
    "  --link PATH        also make a symbolic link PATH to the terminal\n"
    "  --baud N           line speed in bit/s (default 9600)\n"
    "  --seed N           engine seed (default 1)\n"
    "  --drive hard       a warm car driven hard on a rough road, every reading moving\n"
    "                     (default: parked, idling from a cold start)\n"
    "  --silent           the unit answers nothing\n"
    "  --slow-ms N        delay in ms before every answer\n"
    "  --garbage          stray bytes between frames\n"
    "  --wrong-length     register frames three bytes too long\n"
    "  --ff-in-data       the first data byte of every frame is 0xFF\n"
    "  --vanish-after N   the unit is gone after N frames\n"
    "  --faults LIST      stored fault codes as CODE:STARTS, hex code, decimal count,\n"
    "                     e.g. 33:11,05:0; empty for none (default 21:3,34:12,45:7)\n"
    "  --max-registers N  one request may name at most N registers (an older unit)\n"
    "  --replug-after N   pull the adapter after N seconds: the terminal closes, and\n"
    "                     a fresh one serves the same unit behind the same --link\n"
    "                     after the gap (its path is printed too)\n"
    "  --replug-gap MS    how long the adapter stays pulled (default 1000)\n"
    "  --help             this text\n";

template <typename T>
bool ParseNumber(std::string_view text, T& out, T min)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number no smaller than min; overflow, trailing characters and a
    // leading sign or space fail, and out is then left unchanged.
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

struct Args {
    dp::sim::EcuOptions options;
    int baud = 9600;
    std::string link;
    int replugAfterS = -1;  // never
    int replugGapMs = 1000;
};

// Returns false (after saying why) when the arguments are not usable.
bool ParseArgs(int argc, char** argv, Args& args, bool& help)
{
    // An option taking a value consumes the next argument; when none follows, it fails as an
    // unknown option.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--silent") {
            args.options.silent = true;
        } else if (a == "--garbage") {
            args.options.garbage = true;
        } else if (a == "--wrong-length") {
            // Three extra zero bytes, as the usage text says.
            args.options.wrongLength = 3;
        } else if (a == "--ff-in-data") {
            args.options.ffInData = true;
        } else if (a == "--link" && hasValue && !value.empty()) {
            args.link = value;
            ++i;
        } else if (a == "--baud" && hasValue) {
            ok = ParseNumber(value, args.baud, 1);
            ++i;
        } else if (a == "--seed" && hasValue) {
            ok = ParseNumber<uint64_t>(value, args.options.seed, 0);
            ++i;
        } else if (a == "--drive" && hasValue) {
            ok = value == "hard" || value == "parked";
            if (ok) args.options.drive = value == "hard" ? dp::sim::EngineModel::Drive::Hard : dp::sim::EngineModel::Drive::Parked;
            ++i;
        } else if (a == "--slow-ms" && hasValue) {
            int ms = 0;
            ok = ParseNumber(value, ms, 0);
            args.options.slowUs = int64_t(ms) * 1000;
            ++i;
        } else if (a == "--max-registers" && hasValue) {
            ok = ParseNumber(value, args.options.registerLimit, 0);
            ++i;
        } else if (a == "--vanish-after" && hasValue) {
            ok = ParseNumber(value, args.options.vanishAfterFrames, 0);
            ++i;
        } else if (a == "--replug-after" && hasValue) {
            ok = ParseNumber(value, args.replugAfterS, 0);
            ++i;
        } else if (a == "--replug-gap" && hasValue) {
            ok = ParseNumber(value, args.replugGapMs, 0);
            ++i;
        } else if (a == "--faults" && hasValue) {
            const auto codes = dp::sim::ParseFaultCodes(value);
            // The defaults stay unless the whole list parses.
            if (codes) args.options.faults = *codes;
            ok = codes.has_value();
            ++i;
        } else {
            std::cerr << "dravikprobe-ecusim: unknown option or missing value: " << a << "\n" << kUsage;
            return false;
        }
        if (!ok) {
            std::cerr << "dravikprobe-ecusim: bad value for " << a << ": " << value << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Args args;
    bool help = false;
    // Every argument is checked before help is looked at, so a bad option still fails even
    // alongside --help.
    if (!ParseArgs(argc, argv, args, help)) return 2;
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    // Before any thread starts, so the serving thread never takes the signals.
    dp::sim::BlockTerminationSignals();
    try {
        dp::sim::PtyServer server(args.options, args.baud);
        // Made before serving starts; if it throws, the server's destructor closes the terminal
        // and the program exits with 1.
        if (!args.link.empty()) server.makeLink(args.link);
        // Flushed at once, so a process reading this output gets the path before any client
        // connects.
        std::cout << server.slavePath() << std::endl;
        // Set before start, while no serving thread can call it.
        server.onPlugged([](const std::string& path) { std::cout << path << std::endl; });
        server.start();
        const bool replugs = args.replugAfterS >= 0;
        // The cap keeps the timeout in milliseconds within int; a signal received before the
        // replug time skips the replug and goes straight to stopping.
        if (!replugs || dp::sim::WaitForTerminationSignal(std::min(args.replugAfterS, 1'000'000) * 1000) == 0) {
            if (replugs) server.replug(args.replugGapMs);
            dp::sim::WaitForTerminationSignal();
        }
        // Joins the serving thread; the destructor then removes the link.
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "dravikprobe-ecusim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
