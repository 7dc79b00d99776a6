// "Ошибки", "Сброс" and "Сброс SL" on the main window with the report window, against a
// scripted unit on a manual clock.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QImage>

#include <cstdlib>

#include "app/Skin.h"
#include "app/StatusNoteLabel.h"
#include "app/TForm1.h"
#include "ecu/FaultReportMemo.h"
#include "ecu/TForm6.h"
#include "log/SampleLog.h"
#include "support/ScriptedPort.h"

namespace dp::test {
namespace {

class FaultCodeButtons : public ::testing::Test {
protected:
    FaultCodeButtons()
    {
        port.onWrite = [this](ScriptedPort& p, const Bytes& w) {
            if (w == Bytes{0xFF, 0xFF, 0xEF}) p.arrive(p.nowUs + 4000, {0x10});
            if (w.size() == 19) p.arrive(p.nowUs + 20'000, {0xFF, 9, 0, 60, 0, 0, 0, 0, 140, 0, 0}, 1040);
            if (w == Bytes{0xD1, 0xF0} && !replies.empty()) {
                p.arrive(p.nowUs + 3000, replies.front(), 1040);
                replies.erase(replies.begin());
            }
        };
        MainWindowServices services;
        services.showError = [this](const QString& text) {
            errors << text;
            // The box's own event loop keeps delivering ticks.
            const std::size_t before = port.writes.size();
            form->Timer1Timer();
            writesDuringBox += port.writes.size() - before;
        };
        services.port = &port;
        services.settingsFile = dir.filePath(QStringLiteral("param.bin"));
        services.nowSeconds = [this] { return now; };
        form = std::make_unique<TForm1>(log, services);
        form->Timer1->stop();  // ticks by hand
        form->attachWindows({nullptr, nullptr, nullptr, nullptr, &form6, nullptr});
        form->sButton1->click();
    }
    QString Report() const { return form6.sMemo1->toPlainText(); }

    QTemporaryDir dir;
    ScriptedPort port{false};
    std::vector<Bytes> replies;  // answers to the fault-code requests, in turn
    SampleLog log;
    QStringList errors;
    std::size_t writesDuringBox = 0;
    double now = 1000;
    TForm6 form6;
    std::unique_ptr<TForm1> form;
};

TEST_F(FaultCodeButtons, EachPressShowsOnlyItsOwnReading)
{
    ASSERT_TRUE(form->State.Connected);
    replies = {{0xFF, 0x04, 0x21, 0x03, 0x0B, 0x0C}, {0x12, 0xFF, 0x03, 0x05, 0x00, 0x07}};

    form->sButton4->click();
    EXPECT_TRUE(form6.isVisible());
    EXPECT_EQ(Report(), QStringLiteral("Error: 21 from: 3 engine start\nError: 0B from: 12 engine start"));

    form->sButton4->click();
    EXPECT_EQ(Report(), QStringLiteral("Error: 05 from: 0 engine start"));

    // Silence: an empty report is still shown, with no error box, and says the unit
    // did not answer.
    form6.hide();
    form->sButton4->click();
    EXPECT_TRUE(form6.isVisible());
    EXPECT_EQ(Report(), QString());
    EXPECT_EQ(form6.sMemo1->placeholderText(), QStringLiteral("Блок не ответил на запрос кодов ошибок."));
    EXPECT_TRUE(errors.isEmpty());
}

// A unit with nothing stored and a unit that said nothing must not read alike.
TEST_F(FaultCodeButtons, EmptyAnswerAndSilenceReadDifferently)
{
    replies = {{0xFF, 0x00}};
    form->sButton4->click();
    EXPECT_EQ(Report(), QString());
    EXPECT_EQ(form6.sMemo1->placeholderText(), QStringLiteral("Блок ответил: кодов ошибок нет."));
    form->sButton4->click();
    EXPECT_EQ(form6.sMemo1->placeholderText(), QStringLiteral("Блок не ответил на запрос кодов ошибок."));
}

// Each line keeps its exact text, and its meaning stands beside it: typical ones
// marked, unknown codes said to be unknown.
TEST_F(FaultCodeButtons, MeaningsStandBesideTheExactLines)
{
    replies = {{0xFF, 0x06, 0x21, 0x03, 0x9C, 0x01, 0x55, 0x00}};
    form->sButton4->click();
    EXPECT_EQ(Report(), QStringLiteral("Error: 21 from: 3 engine start\nError: 9C from: 1 engine start\n"
                                       "Error: 55 from: 0 engine start"));
    EXPECT_EQ(form6.sMemo1->meanings(),
              (QStringList{QStringLiteral("сигнал зажигания (типично)"), QStringLiteral("неизвестный код"),
                           QStringLiteral("неисправностей не обнаружено (типично)")}));
    // Drawn where the user reads them, one beside each line.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form6));
    const auto rows = form6.sMemo1->visibleRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_LT(rows[0].top, rows[1].top);
    EXPECT_EQ(rows[1].meaning, QStringLiteral("неизвестный код"));
    EXPECT_GT(form6.sMemo1->meaningArea()->geometry().left(), 300);
    EXPECT_GE(form6.sMemo1->meaningArea()->width(), FaultReportMemo::kMeaningWidth);

    // Under the program's skin the meanings stand out from their background.
    form6.setStyleSheet(ApplicationStyleSheet());
    QWidget* area = form6.sMemo1->meaningArea();
    const QImage shown = area->grab().toImage();
    const int background = QColor(shown.pixel(shown.width() - 2, shown.height() - 2)).lightness();
    int ink = 0;
    for (int y = rows[0].top; y < rows[0].top + area->fontMetrics().height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ink += std::abs(QColor(shown.pixel(x, y)).lightness() - background) > 100;
    EXPECT_GT(ink, 30) << "the first meaning's letters are no darker or lighter than their background";
}

// The user's file beside param.bin adds and replaces meanings; a bad line is reported
// once, with its number, and skipped.
TEST_F(FaultCodeButtons, UsersMeaningsFileOverridesAndReportsABadLineOnce)
{
    QFile file(dir.filePath(QStringLiteral("faultcodes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# my car\n21, обрыв цепи катушки\nzz, nonsense\n9C, датчик давления\n");
    file.close();
    replies = {{0xFF, 0x04, 0x21, 0x03, 0x9C, 0x01}, {0xFF, 0x02, 0x21, 0x03}};
    form->sButton4->click();
    EXPECT_EQ(form6.sMemo1->meanings(),
              (QStringList{QStringLiteral("обрыв цепи катушки"), QStringLiteral("датчик давления")}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("faultcodes.txt, строка 3:"))) << errors[0].toStdString();
    form->sButton4->click();
    EXPECT_EQ(errors.size(), 1) << "reported once";
}

// "Сброс" and "Сброс SL" get no answer, so the main window says what was sent, for a
// few seconds.
TEST_F(FaultCodeButtons, ResetsSayWhatWasSentForAFewSeconds)
{
    form->sButton5->click();
    EXPECT_EQ(form->Label11->fullText(), QStringLiteral("Коды ошибок стёрты"));
    now += 2;
    form->sButton6->click();
    EXPECT_EQ(form->Label11->fullText(), QStringLiteral("Самообучение сброшено"));
    now += ActiveTestStatus::kNoteSeconds - 0.5;
    form->Label11->Refresh();
    EXPECT_EQ(form->Label11->fullText(), QStringLiteral("Самообучение сброшено"));
    now += 1;
    form->Label11->Refresh();
    EXPECT_TRUE(form->Label11->fullText().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FaultCodeButtons, ReportIsReadOnlyButCopyable)
{
    replies = {{0xFF, 0x02, 0x33, 0x0B}};
    form->sButton4->click();
    QPlainTextEdit* memo = form6.sMemo1;
    QTest::keyClicks(memo, QStringLiteral("x"));
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(Report(), QStringLiteral("Error: 33 from: 11 engine start"));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Error: 33 from: 11 engine start"));
}

TEST_F(FaultCodeButtons, ResetsWriteTheirBytesAndReadNothing)
{
    form->sButton2->click();  // reading goes on around the resets
    port.arriveNow({0x2E});
    const int reads = port.readCalls;
    const std::size_t writes = port.writes.size();
    form->sButton5->click();
    form->sButton6->click();
    EXPECT_EQ(port.readCalls, reads);
    ASSERT_EQ(port.writes.size(), writes + 2);
    EXPECT_EQ(port.writes[writes], (Bytes{0xC1, 0xF0, 0x30}));
    EXPECT_EQ(port.writes[writes + 1], (Bytes{0x0A, 0x8B, 0x00, 0xF0}));
    EXPECT_EQ(port.waiting(), 1u);
    EXPECT_TRUE(form->State.Reading);
}

TEST_F(FaultCodeButtons, PortErrorsReportedOnceAndButtonsStayUsable)
{
    replies = {{0xFF, 0x02, 0x21, 0x03}, {0xFF, 0x02, 0x21, 0x04}};
    form->sButton4->click();
    ASSERT_EQ(Report(), QStringLiteral("Error: 21 from: 3 engine start"));

    port.failReads = true;
    for (QPushButton* b : {form->sButton4, form->sButton5, form->sButton6}) {
        errors.clear();
        b->click();
        EXPECT_EQ(errors, QStringList{QStringLiteral("ReadFile function failed (Error: 5)")}) << b->text().toStdString();
    }
    EXPECT_EQ(Report(), QString()) << "a failed read leaves no old report behind";

    port.failReads = false;
    errors.clear();
    EXPECT_TRUE(form->sButton4->isEnabled() && form->sButton5->isEnabled() && form->sButton6->isEnabled());
    form->sButton4->click();
    EXPECT_EQ(Report(), QStringLiteral("Error: 21 from: 4 engine start"));
    EXPECT_TRUE(errors.isEmpty());
}

// While reading, the ticks inside the failed command's box find the adapter gone: no
// second box, and nothing that sends is usable until the adapter is back.
TEST_F(FaultCodeButtons, AdapterLostDuringACommandIsWaitedFor)
{
    form->sButton2->click();
    replies = {{0xFF, 0x02, 0x21, 0x04}};
    port.failReads = true;
    port.failOpen = true;
    form->sButton4->click();
    EXPECT_EQ(errors, QStringList{QStringLiteral("ReadFile function failed (Error: 5)")});
    EXPECT_EQ(writesDuringBox, 0u);
    EXPECT_FALSE(form->sButton4->isEnabled() || form->sButton5->isEnabled() || form->sButton6->isEnabled());

    port.failReads = false;
    port.failOpen = false;
    now += 1.0;
    form->Timer1Timer();
    ASSERT_TRUE(form->sButton4->isEnabled() && form->sButton5->isEnabled() && form->sButton6->isEnabled());
    form->sButton4->click();
    EXPECT_EQ(Report(), QStringLiteral("Error: 21 from: 4 engine start"));
    EXPECT_EQ(errors.size(), 1);
}

TEST(TForm6, DialogWithAMemoFillingIt)
{
    QWidget parent;
    parent.setGeometry(300, 300, 400, 300);
    parent.show();
    TForm6 form(&parent);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form6"));
    EXPECT_EQ(form.size(), QSize(342 + FaultReportMemo::kMeaningWidth, 325));  // the report, then the meanings
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(489, 281));
    EXPECT_EQ(form.sMemo1->geometry(), QRect(0, 0, 341 + FaultReportMemo::kMeaningWidth, 325));
    EXPECT_TRUE(form.sMemo1->isReadOnly());
}

}  // namespace
}  // namespace dp::test
