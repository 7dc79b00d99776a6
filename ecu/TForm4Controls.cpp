// The active tests window's controls: nine group boxes on a three-by-three grid, each
// with its input control and its Start and Stop buttons.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ecu/OnOffSwitch.h"
#include "ecu/TForm4.h"
#include "ecu/TrackEditWidget.h"

namespace dp {
namespace {

// With 225 by 133 boxes these leave a 7-pixel gap: 8 + 225 = 233 against 240, and 8 + 133 = 141
// against 148.
constexpr int kColumns[3] = {8, 240, 472};
constexpr int kRows[3] = {8, 148, 288};

}  // namespace

void TForm4::BuildControls()
{
    // Separate counters fill sTrackEdit and sSlider in group order, the same order InputOf counts
    // through to find a group's control.
    int trackEdits = 0;
    int switches = 0;
    for (int g = 0; g < 9; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(kActiveTestCaptions[std::size_t(g)]), this);
        box->setObjectName(QStringLiteral("sGroupBox%1").arg(g + 1));
        // g % 3 picks the column and g / 3 the row, so index 4 sits in the middle of the middle
        // row.
        box->setGeometry(kColumns[g % 3], kRows[g / 3], 225, 133);
        sGroupBox[std::size_t(g)] = box;

        const ActiveTestSpec& test = kActiveTests[std::size_t(g)];
        switch (test.input) {
        case TestInputKind::TrackEdit: {
            auto* edit = new TrackEditWidget(test.min, test.max, box);
            edit->setObjectName(QStringLiteral("sTrackEdit%1").arg(trackEdits + 1));
            edit->setGeometry(20, 32, 177, 21);
            sTrackEdit[std::size_t(trackEdits++)] = edit;
            break;
        }
        case TestInputKind::Cylinders:
            for (int n = 0; n < 8; ++n) {
                auto* check = new QCheckBox(QString::number(n + 1), box);
                check->setObjectName(QStringLiteral("sCheckBox%1").arg(n + 1));
                // Two rows of four, 44 pixels apart: n = 5 lands at x 72, y 52.
                check->setGeometry(28 + 44 * (n % 4), n < 4 ? 28 : 52, 26, 17);
                sCheckBox[std::size_t(n)] = check;
            }
            break;
        case TestInputKind::Switch: {
            auto* slider = new OnOffSwitch(box);
            slider->setObjectName(QStringLiteral("sSlider%1").arg(switches + 1));
            slider->setGeometry(72, 36, 57, 21);
            sSlider[std::size_t(switches++)] = slider;
            break;
        }
        }

        for (int k = 0; k < 2; ++k) {
            // Group g gets buttons 2g+1 and 2g+2, so index 2g is always Start, which ApplyGroups
            // enables per group.
            const int number = 2 * g + k + 1;
            auto* button = new QPushButton(k == 0 ? QStringLiteral("Старт") : QStringLiteral("Стоп"), box);
            button->setObjectName(QStringLiteral("sButton%1").arg(number));
            button->setGeometry(k == 0 ? 24 : 120, 80, 75, 25);
            button->setAutoDefault(false);  // Enter in an edit box must not start a test
            sButton[std::size_t(number - 1)] = button;
        }

        auto* time = new QLabel(box);
        time->setObjectName(QStringLiteral("TimeLabel%1").arg(g + 1));
        // Just below the buttons, which end at y 105.
        time->setGeometry(24, 108, 177, 16);
        time->setAlignment(Qt::AlignCenter);
        TimeLabel[std::size_t(g)] = time;
    }

    NoticeLabel = new QLabel(this);
    NoticeLabel->setObjectName(QStringLiteral("NoticeLabel"));
    NoticeLabel->setGeometry(8, 426, 690, 22);
    NoticeLabel->setWordWrap(true);
    // A warning that the unit may still run a test must stand out, also in a disabled group.
    NoticeLabel->setStyleSheet(QStringLiteral("color: #d04040; font-weight: bold;"));
    // Each time label shows the seconds run or a warning, so every one gets the same colour.
    for (QLabel* time : TimeLabel) time->setStyleSheet(QStringLiteral("color: #d08040;"));

    // Listed in button order, so handler i belongs to sButton[i].
    void (TForm4::*const handlers[18])() = {
        &TForm4::sButton1Click,  &TForm4::sButton2Click,  &TForm4::sButton3Click,  &TForm4::sButton4Click,
        &TForm4::sButton5Click,  &TForm4::sButton6Click,  &TForm4::sButton7Click,  &TForm4::sButton8Click,
        &TForm4::sButton9Click,  &TForm4::sButton10Click, &TForm4::sButton11Click, &TForm4::sButton12Click,
        &TForm4::sButton13Click, &TForm4::sButton14Click, &TForm4::sButton15Click, &TForm4::sButton16Click,
        &TForm4::sButton17Click, &TForm4::sButton18Click,
    };
    // Each button stays wired to its own handler, and the handler turns its number back into a
    // group and action.
    for (std::size_t i = 0; i < sButton.size(); ++i) connect(sButton[i], &QPushButton::clicked, this, handlers[i]);
}

}  // namespace dp
