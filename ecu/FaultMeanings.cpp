/*
 * Maps a fault code byte to a meaning. The constructor fills the table with built-in meanings
 * flagged as typical. Add lays user lines of "code, text" over them, the last line for a code
 * winning. Meaning marks typical entries and gives an unknown text for codes not in the table.
 * FaultMeaningsFile::Refresh rebuilds the table from the defaults and the file only when the
 * file's existence, modification time or size changed.
 */
#include "ecu/FaultMeanings.h"

#include <QFile>
#include <QFileInfo>

namespace dp {
namespace {

// The usual meanings of this family of codes; a given car's manual has the last word.
const struct {
    uint8_t code;
    const char* text;
} kTypical[] = {
    {0x11, "датчик положения коленчатого вала"},
    {0x12, "расходомер воздуха"},
    {0x13, "датчик температуры двигателя"},
    {0x14, "датчик скорости автомобиля"},
    {0x21, "сигнал зажигания"},
    {0x22, "топливный насос"},
    {0x23, "выключатель холостого хода"},
    {0x24, "выключатель нейтрали"},
    {0x25, "клапан холостого хода"},
    {0x28, "вентилятор охлаждения"},
    {0x31, "блок управления"},
    {0x32, "система рециркуляции ОГ"},
    {0x33, "кислородный датчик"},
    {0x34, "датчик детонации"},
    {0x35, "датчик температуры ОГ"},
    {0x41, "датчик температуры воздуха"},
    {0x42, "датчик температуры топлива"},
    {0x43, "датчик положения дроссельной заслонки"},
    {0x45, "негерметичность форсунки"},
    {0x51, "цепь форсунок"},
    {0x55, "неисправностей не обнаружено"},
};

constexpr int kMaxTextLength = 200;

}  // namespace

FaultMeanings::FaultMeanings()
{
    // Flagged typical, so Meaning appends TypicalMark to these.
    for (const auto& t : kTypical) table_[t.code] = {QString::fromUtf8(t.text), true};
}

QStringList FaultMeanings::Add(const QString& text)
{
    QStringList problems;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Blank lines and lines starting with # are skipped without a problem being reported.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        // With no comma, left(-1) gives the whole line; the check below then rejects it.
        const QString codeText = line.left(comma).trimmed();
        const QString meaning = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        bool ok = false;
        // Read as hex, as the report prints codes. The length check also rejects padded forms such
        // as "021".
        const uint code = codeText.toUInt(&ok, 16);
        if (comma < 0 || codeText.size() > 2 || !ok || code > 0xFF || meaning.isEmpty() ||
            meaning.size() > kMaxTextLength) {
            // i + 1 is the line's one-based number in the text, blank and comment lines counted.
            problems << QStringLiteral("строка %1: ожидается «код, текст», код — шестнадцатеричный, как в отчёте "
                                       "(например «21, сигнал зажигания»); строка пропущена")
                            .arg(i + 1);
            continue;
        }
        // Replaces any earlier or built-in entry for the code and clears its typical flag.
        table_[uint8_t(code)] = {meaning, false};
    }
    return problems;
}

QString FaultMeanings::Meaning(uint8_t code) const
{
    const auto it = table_.find(code);
    if (it == table_.end()) return UnknownText();
    return it->second.typical ? it->second.text + TypicalMark() : it->second.text;
}

QStringList FaultMeaningsFile::Refresh()
{
    const QFileInfo info(path_);
    const bool exists = info.exists();
    // An unchanged file returns no problems and keeps the current table.
    if (seen_ && exists == existed_ && (!exists || (info.lastModified() == modified_ && info.size() == size_)))
        return {};
    seen_ = true;
    existed_ = exists;
    modified_ = exists ? info.lastModified() : QDateTime();
    size_ = exists ? info.size() : -1;
    // Back to the defaults first, so a deleted file or removed lines stop taking effect.
    meanings_ = FaultMeanings();
    if (!exists) return {};

    const QString name = info.fileName();
    QFile file(path_);
    // An oversized file is not read at all and leaves only the defaults.
    if (size_ > kMaxFileBytes) return {QStringLiteral("%1: файл больше %2 КБ, не прочитан").arg(name).arg(kMaxFileBytes / 1024)};
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("%1: %2").arg(name, file.errorString())};
    // The read is capped too, in case the file grew after its size was taken.
    const QByteArray bytes = file.read(kMaxFileBytes);
    QStringList problems = meanings_.Add(QString::fromUtf8(bytes));
    // Each problem is prefixed with the file name, e.g. "name, строка 3: …".
    for (QString& p : problems) p.prepend(name + QStringLiteral(", "));
    return problems;
}

}  // namespace dp
