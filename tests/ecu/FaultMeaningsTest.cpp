// What fault codes mean: the built-in typical table, the user's file over it, and how
// the file's bad lines are reported.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ecu/FaultMeanings.h"
#include "support/RowName.h"

namespace dp {
namespace {

// A FaultMeanings built by default holds only its built-in table. Each of these entries reads as
// its text followed by the " (типично)" suffix.
TEST(FaultMeanings, BuiltInMeaningsAreMarkedTypicalAndUnknownCodesSaySo)
{
    const FaultMeanings m;
    const struct {
        uint8_t code;
        const char* text;
    } expected[] = {
        {0x11, "датчик положения коленчатого вала"}, {0x12, "расходомер воздуха"},
        {0x13, "датчик температуры двигателя"},      {0x14, "датчик скорости автомобиля"},
        {0x21, "сигнал зажигания"},                  {0x22, "топливный насос"},
        {0x23, "выключатель холостого хода"},        {0x24, "выключатель нейтрали"},
        {0x25, "клапан холостого хода"},             {0x28, "вентилятор охлаждения"},
        {0x31, "блок управления"},                   {0x32, "система рециркуляции ОГ"},
        {0x33, "кислородный датчик"},                {0x34, "датчик детонации"},
        {0x35, "датчик температуры ОГ"},             {0x41, "датчик температуры воздуха"},
        {0x42, "датчик температуры топлива"},        {0x43, "датчик положения дроссельной заслонки"},
        {0x45, "негерметичность форсунки"},          {0x51, "цепь форсунок"},
        {0x55, "неисправностей не обнаружено"},
    };
    // The code is streamed as an int so that a failure shows it as a number, not as a character.
    for (const auto& e : expected)
        EXPECT_EQ(m.Meaning(e.code), QString::fromUtf8(e.text) + QStringLiteral(" (типично)")) << int(e.code);
    // The byte's two ends and codes lying in gaps of the table all give the unknown-code text.
    for (uint8_t unknown : {0x00, 0x15, 0x26, 0x9C, 0xFF}) EXPECT_EQ(m.Meaning(unknown), QStringLiteral("неизвестный код"));
}

// One line of the user's file, and what it leaves for code 0x21 (built in) or the code
// it names.
struct LineCase {
    const char* name;
    const char* line;
    // When true, exactly one problem must be reported. In every case `code` is then looked up to
    // see what the line left behind.
    bool bad;
    uint8_t code;
    const char* meaning;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Codes are hexadecimal of one or two digits, so "a" gives 0x0A, and spaces around the code and
// the text are dropped. Only the first comma splits the line, so later commas stay in the text.
// Comment lines and blank lines are skipped without a report. In every case here that does not
// name a code of its own, code 0x21 keeps its built-in meaning.
const LineCase kLines[] = {
    {"override", "21, обрыв цепи катушки", false, 0x21, "обрыв цепи катушки"},
    {"new code", "9C, датчик давления", false, 0x9C, "датчик давления"},
    {"one digit, lower case, spaces", "  a ,  клапан  ", false, 0x0A, "клапан"},
    {"comma inside the text", "22, насос, реле насоса", false, 0x22, "насос, реле насоса"},
    {"comment", "# 21, не то", false, 0x21, "сигнал зажигания (типично)"},
    {"blank", "   ", false, 0x21, "сигнал зажигания (типично)"},
    {"no comma", "21 сигнал", true, 0x21, "сигнал зажигания (типично)"},
    {"not hexadecimal", "zz, что-то", true, 0x21, "сигнал зажигания (типично)"},
    {"three digits", "121, что-то", true, 0x21, "сигнал зажигания (типично)"},
    {"no text", "21,", true, 0x21, "сигнал зажигания (типично)"},
    {"no code", ", текст", true, 0x21, "сигнал зажигания (типично)"},
    {"sign", "-1, текст", true, 0x21, "сигнал зажигания (типично)"},
};

class FaultMeaningsLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FaultMeaningsLine, IsTakenOrReportedWithItsNumber)
{
    const LineCase& c = GetParam();
    FaultMeanings m;
    const QStringList problems = m.Add(QStringLiteral("# first\r\n") + QString::fromUtf8(c.line) + QStringLiteral("\r\n"));
    if (c.bad) {
        // ASSERT stops the test before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("строка 2:"))) << problems[0].toStdString();
    } else {
        EXPECT_TRUE(problems.isEmpty());
    }
    // This is checked for good and bad lines alike, so a refused line is shown to leave the
    // earlier meaning in place.
    EXPECT_EQ(m.Meaning(c.code), QString::fromUtf8(c.meaning));
}

INSTANTIATE_TEST_SUITE_P(Lines, FaultMeaningsLine, ::testing::ValuesIn(kLines), dp::test::RowName());

TEST(FaultMeanings, OverlongTextIsABadLine)
{
    FaultMeanings m;
    // A text of 201 characters is refused as a single problem, and the built-in meaning stays.
    EXPECT_EQ(m.Add(QStringLiteral("21, ") + QString(201, QLatin1Char('x'))).size(), 1);
    EXPECT_EQ(m.Meaning(0x21), QStringLiteral("сигнал зажигания (типично)"));
}

class FaultMeaningsFileTest : public ::testing::Test {
protected:
    // Truncate makes sure that a shorter rewrite leaves no tail of the earlier contents.
    void Write(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Members are built in declaration order. The directory therefore exists before path is formed
    // inside it, and file receives that path. The directory and its file go away with the fixture.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("faultcodes.txt"));
    FaultMeaningsFile file{path};
};

TEST_F(FaultMeaningsFileTest, MissingFileLeavesTheBuiltInTable)
{
    // Nothing has been written yet, so Refresh finds no file and reports nothing.
    EXPECT_TRUE(file.Refresh().isEmpty());
    EXPECT_EQ(file.meanings().Meaning(0x21), QStringLiteral("сигнал зажигания (типично)"));
}

TEST_F(FaultMeaningsFileTest, BadLinesOfOneVersionAreHandedOutOnceAndAChangeIsReadAgain)
{
    Write("21, катушка\nzz\n");
    const QStringList first = file.Refresh();
    // Reports from the file carry its name before the line number.
    EXPECT_EQ(first, QStringList{QStringLiteral("faultcodes.txt, строка 2: ожидается «код, текст», код — "
                                                "шестнадцатеричный, как в отчёте (например «21, сигнал "
                                                "зажигания»); строка пропущена")});
    EXPECT_EQ(file.meanings().Meaning(0x21), QStringLiteral("катушка"));
    // A second Refresh of the unchanged file hands out no reports again.
    EXPECT_TRUE(file.Refresh().isEmpty());

    Write("34, детонация, новая строка длиннее\n");  // a new size, whatever the clock's resolution
    EXPECT_TRUE(file.Refresh().isEmpty());
    EXPECT_EQ(file.meanings().Meaning(0x34), QStringLiteral("детонация, новая строка длиннее"));
    // The new file replaces everything the old one set; it is not merged over it.
    EXPECT_EQ(file.meanings().Meaning(0x21), QStringLiteral("сигнал зажигания (типично)")) << "the old file's line is gone";

    QFile::remove(path);
    EXPECT_TRUE(file.Refresh().isEmpty());
    // Once the file is gone, every code falls back to the built-in table.
    EXPECT_EQ(file.meanings().Meaning(0x34), QStringLiteral("датчик детонации (типично)"));
}

TEST_F(FaultMeaningsFileTest, OversizeFileIsNotRead)
{
    // The contents would be nothing but comment, so the one problem can come only from the size.
    Write(QByteArray(FaultMeaningsFile::kMaxFileBytes + 1, '#'));
    const QStringList problems = file.Refresh();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("faultcodes.txt: файл больше")));
}

}  // namespace
}  // namespace dp
