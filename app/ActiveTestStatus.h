#pragma once
// The main window's status beside the clock: a running active test (its caption and the
// seconds it has run, or a warning that it may still run), else for a few seconds what
// a command without an answer has sent, so that no press goes by silently.

#include <QString>
#include <optional>

namespace dp {

class ActiveTestStatus {
public:
    static constexpr double kNoteSeconds = 5.0;
    static QString CodesClearedText() { return QStringLiteral("Коды ошибок стёрты"); }
    static QString SelfLearningResetText() { return QStringLiteral("Самообучение сброшено"); }

    // The active tests window's status; empty when no test runs.
    void SetTest(const QString& text) { test_ = text; }
    // Shown for kNoteSeconds from nowSeconds, unless a test's status stands there.
    void Note(const QString& text, double nowSeconds);

    QString Text(double nowSeconds) const;
    // When the text will change by itself (a note runs out), if it will.
    std::optional<double> NextChange(double nowSeconds) const;

private:
    QString test_;
    QString note_;
    double noteUntil_ = 0;
};

}  // namespace dp
