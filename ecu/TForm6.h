#pragma once
// The fault-code report window: one memo, filled by the main window's "Ошибки", with
// each code's meaning beside its line.

#include <QDialog>
#include <QPoint>

namespace dp {

class FaultMeanings;
class FaultReportMemo;
struct FaultReading;

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    static constexpr QPoint kDesignedPos{489, 281};
    FaultReportMemo* sMemo1 = nullptr;

    // Empties the report before a read, so a failed one leaves no old report behind.
    void ClearReport();
    // The reading's lines with their meanings; an empty report says why it is empty.
    void ShowReading(const FaultReading& reading, const FaultMeanings& meanings);

    static QString NoAnswerText() { return QStringLiteral("Блок не ответил на запрос кодов ошибок."); }
    static QString NoCodesText() { return QStringLiteral("Блок ответил: кодов ошибок нет."); }
};

}  // namespace dp
