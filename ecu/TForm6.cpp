#include "ecu/TForm6.h"

#include "ecu/FaultCodes.h"
#include "ecu/FaultMeanings.h"
#include "ecu/FaultReportMemo.h"

namespace dp {

TForm6::TForm6(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Form6"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The report's column, and beside it the meanings' column.
    setFixedSize(342 + FaultReportMemo::kMeaningWidth, 325);
    // Shown where it was designed to stand, not centred over the main window.
    move(kDesignedPos);
    sMemo1 = new FaultReportMemo(this);
    sMemo1->setObjectName(QStringLiteral("sMemo1"));
    sMemo1->setGeometry(0, 0, 341 + FaultReportMemo::kMeaningWidth, 325);
    // Users copy codes into forum posts and workshop notes, so the report is read-only
    // but selectable with mouse and keyboard (Ctrl+A, Ctrl+C).
    sMemo1->setReadOnly(true);
    sMemo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TForm6::ClearReport()
{
    sMemo1->clear();
    sMemo1->setMeanings({});
    sMemo1->setPlaceholderText(QString());
}

void TForm6::ShowReading(const FaultReading& reading, const FaultMeanings& meanings)
{
    QStringList meaningList;
    for (uint8_t code : reading.codes) meaningList << meanings.Meaning(code);
    sMemo1->setPlaceholderText(reading.answered ? NoCodesText() : NoAnswerText());
    sMemo1->setPlainText(reading.lines.join(QLatin1Char('\n')));
    sMemo1->setMeanings(meaningList);
}

}  // namespace dp
