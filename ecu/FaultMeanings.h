#pragma once
// What a fault code means, for the report's reader without a manual at hand. Built in
// are the usual meanings of this family of codes, marked as typical because a given
// car's unit may differ; a plain-text file beside the settings file adds to them or
// replaces them, one "code, text" a line, the code in hexadecimal as the report shows it.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

namespace dp {

inline constexpr const char* kFaultMeaningsFileName = "faultcodes.txt";

class FaultMeanings {
public:
    // The built-in typical meanings.
    FaultMeanings();

    // Reads "code, text" lines over the table; blank lines and lines starting with '#'
    // are passed over. Returns one problem per bad line, with its number; bad lines are
    // skipped.
    QStringList Add(const QString& text);

    // The meaning as the report shows it: a user's text as given, a built-in one marked
    // "(типично)", and for a code in neither a plain "неизвестный код".
    QString Meaning(uint8_t code) const;

    static QString UnknownText() { return QStringLiteral("неизвестный код"); }
    static QString TypicalMark() { return QStringLiteral(" (типично)"); }

private:
    struct Entry {
        QString text;
        bool typical = false;
    };
    std::map<uint8_t, Entry> table_;
};

// The meanings with the file at path over them, read again whenever the file changes;
// the problems of one version of the file are handed out once.
class FaultMeaningsFile {
public:
    explicit FaultMeaningsFile(QString path) : path_(std::move(path)) {}

    // Reads the file again if it changed since the last call; returns the problems not
    // reported yet (empty when there are none).
    QStringList Refresh();
    const FaultMeanings& meanings() const { return meanings_; }

    // Longer files are not read: a meanings list is a few hundred lines at most.
    static constexpr qint64 kMaxFileBytes = 256 * 1024;

private:
    QString path_;
    FaultMeanings meanings_;
    bool seen_ = false;
    bool existed_ = false;
    QDateTime modified_;
    qint64 size_ = -1;
};

}  // namespace dp
