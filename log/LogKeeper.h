#pragma once
// Keeps what was recorded from being lost: the log commands go through here, so that
// it knows which samples have been recorded since the last save, mirrors them into
// the journal, and offers a journal left by a crash for recovery. No widgets: the
// main window asks the user and calls in.

#include "common/FileIo.h"
#include "log/Journal.h"
#include "log/LogFile.h"
#include "log/SampleLog.h"

#include <QString>
#include <memory>
#include <optional>

namespace dp {

class LogKeeper {
public:
    // An empty journal path keeps no journal.
    LogKeeper(SampleLog& log, const QString& journalPath);
    ~LogKeeper();

    // Start-up: whether a run that did not end normally left samples to recover.
    bool HasJournalToRecover();
    // Loads them into the log as if from a file (LogLoaded); they stay unsaved and the
    // journal goes on holding them. Throws IoError or std::bad_alloc; after running out
    // of memory the log is empty and the journal is kept aside.
    void RecoverJournal();
    // Renames the left journal with its date; returns the new name. Throws IoError.
    QString KeepJournalAside();

    // A recording tick: the sample goes into the log and the journal. The first journal
    // failure returns its text for one report; recording then goes on in memory. Throws
    // std::bad_alloc when memory runs out (the log is then unchanged).
    QString Record(const TEngineSample& sample);
    // Every tick, recording or not: forces the journal's new records to disk when the
    // last time is kSyncSeconds past, so a power cut loses at most about that much. A
    // failure returns its text for one report, as Record does.
    QString SyncJournal(double nowSeconds);
    static constexpr double kSyncSeconds = 0.5;
    // Journal bytes not yet on the disk.
    qint64 UnsyncedJournalBytes() const { return journal_ ? journal_->UnsyncedBytes() : 0; }
    // Waits for a sync under way (tests and benchmarks: as a disk faster than a tick).
    void WaitForJournalSync()
    {
        if (journal_) journal_->WaitForSync();
    }
    // Samples recorded (or recovered) since the log was last saved, cleared or loaded.
    bool HasUnsaved() const { return unsaved_; }

    // Start of recording: a log loaded from a file is cleared first.
    void StartRecording();
    // The menu's "Сохранить". Throws IoError; then nothing counts as saved.
    void Save(const QString& fileName);
    // The menu's "Загрузить". LogLoaded becomes true exactly when the log was replaced
    // by the file's records, also when a partial last record then throws. Throws
    // IoError; after running out of memory (std::bad_alloc) the log is empty.
    LoadOutcome Load(const QString& fileName);
    // The menu's "Очистить".
    void Clear();
    // A normal end of the program: the samples were saved or given up by the user.
    void EndSession();
    // An end nobody could be asked about: the journal is forced to disk and closed as
    // it is, for the next start to offer; this run keeps no journal after it. Returns a
    // failure's text, as Record does.
    QString KeepJournalForRecovery();

private:
    // Nothing unsaved any more: the journal goes.
    void Forget();
    // The journal cannot be trusted any more: recording goes on in memory only.
    QString JournalFailed(const IoError& e);

    SampleLog& log_;
    std::unique_ptr<Journal> journal_;
    bool unsaved_ = false;
    bool journalFailed_ = false;
    std::optional<double> lastSync_;
};

}  // namespace dp
