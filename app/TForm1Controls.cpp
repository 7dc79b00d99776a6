// The main window's controls and menu, placed as the dashboard's design has them.

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "app/StatusNoteLabel.h"
#include "app/TForm1.h"
#include "dashboard/DashboardLayout.h"
#include "dashboard/GaugeImageWidget.h"
#include "dashboard/LampShapeWidget.h"

namespace dp {

void TForm1::BuildControls()
{
    // The client area's events pass through this window's eventFilter before the widget handles
    // them.
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);
    ClientArea->installEventFilter(this);

    // Image i takes its tooltip from kGauges[i], so the order of the gauge table decides which
    // hint each of the 12 images shows; names run Image1 to Image12.
    for (std::size_t i = 0; i < Image.size(); ++i) {
        Image[i] = new GaugeImageWidget(ClientArea);
        Image[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        Image[i]->setToolTip(QString::fromUtf8(kGauges[i].hint));
    }

    sPanel1 = new QFrame(ClientArea);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setGeometry(0, 0, 901, kPanelHeight);

    struct ButtonSpec {
        QPushButton** button;
        int left, top, width;
        const char* caption;
        const char* hint;
        void (TForm1::*handler)();
    };
    // One row per button: where it sits, its caption and hint, the member pointer it fills in and
    // the handler its click calls.
    const ButtonSpec buttons[] = {
        {&sButton1, 4, 4, 89, "Подключиться", "Подключение к ECU", &TForm1::sButton1Click},
        {&sButton2, 96, 4, 89, "Считывать", "Онлайн считывание состояния двигателя", &TForm1::sButton2Click},
        {&sButton3, 188, 4, 93, "Записывать", "Включить запись лога", &TForm1::sButton3Click},
        {&sButton4, 4, 32, 89, "Ошибки", "Считать коды ошибок", &TForm1::sButton4Click},
        {&sButton5, 96, 32, 89, "Сброс", "Сбросить ошибки", &TForm1::sButton5Click},
        {&sButton6, 188, 32, 93, "Сброс SL", "Сброс самообучения (Self learning)", &TForm1::sButton6Click},
    };
    // n is incremented inside the name call, so at setCheckable it is one ahead: sButton1 sees 2,
    // sButton3 sees 4, and sButton4 sees 5, so only the first three buttons become checkable.
    int n = 1;
    for (const ButtonSpec& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), sPanel1);
        button->setObjectName(QStringLiteral("sButton%1").arg(n++));
        button->setGeometry(b.left, b.top, b.width, 25);
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setCheckable(n <= 4);  // the three switches latch "down"
        // The clicked signal's bool argument is dropped, because every handler here takes no
        // arguments.
        connect(button, &QPushButton::clicked, this, b.handler);
        *b.button = button;
    }

    // Label9 starts at "0" and is kept at least 120 wide; Label10 is placed at x = 420, right
    // after that width.
    Label9 = new QLabel(QStringLiteral("0"), sPanel1);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->move(292, 40);
    Label9->setMinimumWidth(120);
    Label9->setToolTip(QStringLiteral("Время подключения"));

    StreamStatusLabel = new QLabel(sPanel1);
    StreamStatusLabel->setObjectName(QStringLiteral("StreamStatusLabel"));
    StreamStatusLabel->setGeometry(292, 10, 250, 16);
    StreamStatusLabel->setToolTip(QStringLiteral(
        "Блок не принял непрерывный поток: до следующего подключения данные читаются двумя запросами на отсчёт"));

    Label10 = new QLabel(sPanel1);
    Label10->setObjectName(QStringLiteral("Label10"));
    // Label10 takes its height from Label9's size hint, so the two read as one line beside each
    // other.
    Label10->setGeometry(420, 40, 124, Label9->sizeHint().height());
    Label10->setToolTip(QStringLiteral("Связь с ECU"));

    // Label11 is given the services' clock rather than reading time itself, so a replaced
    // nowSeconds also drives it.
    Label11 = new StatusNoteLabel(services_.nowSeconds, sPanel1);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(292, 26, 256, 14);

    // Shape and LampLabel are indexed by lamp.shape - 1, so shape numbers run from 1 to 8, while
    // the caption's name comes from captionLabel; every lamp starts in the off colour.
    for (const LampSpec& lamp : kLamps) {
        auto* shape = new LampShapeWidget(sPanel1);
        shape->setObjectName(QStringLiteral("Shape%1").arg(lamp.shape));
        shape->setGeometry(QRect(lamp.pos, QSize(kLampWidth, kLampHeight)));
        shape->setBrushColor(kLampOffColor);
        auto* label = new QLabel(QString::fromUtf8(lamp.caption), sPanel1);
        label->setObjectName(QStringLiteral("Label%1").arg(lamp.captionLabel));
        label->setProperty("lampCaption", true);
        // Clicks on a caption pass through to whatever lies beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->move(lamp.captionPos);
        label->adjustSize();
        Shape[std::size_t(lamp.shape - 1)] = shape;
        LampLabel[std::size_t(lamp.shape - 1)] = label;
    }
}

void TForm1::BuildMenu()
{
    // With a null menu the action goes straight onto the menu bar; a null handler leaves the
    // action unconnected.
    auto item = [this](QMenu* menu, QAction** action, const char* name, const char* caption, void (TForm1::*handler)()) {
        *action = menu ? menu->addAction(QString::fromUtf8(caption)) : menuBar()->addAction(QString::fromUtf8(caption));
        (*action)->setObjectName(QString::fromLatin1(name));
        if (handler) connect(*action, &QAction::triggered, this, handler);
    };
    QMenu* logMenu = menuBar()->addMenu(QStringLiteral("Лог"));
    // The menu's own action is kept under the name N3, so the whole Лог menu can be reached like
    // any item.
    N3 = logMenu->menuAction();
    N3->setObjectName(QStringLiteral("N3"));
    item(logMenu, &N4, "N4", "Показать", &TForm1::N4Click);
    item(logMenu, &N5, "N5", "Сохранить", &TForm1::N5Click);
    item(logMenu, &N6, "N6", "Загрузить", &TForm1::N6Click);
    item(logMenu, &N7, "N7", "Очистить", &TForm1::N7Click);
    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("Настройки"));
    N1 = settingsMenu->menuAction();
    N1->setObjectName(QStringLiteral("N1"));
    item(settingsMenu, &COM1, "COM1", "COM порт", &TForm1::COM1Click);
    item(settingsMenu, &N2, "N2", "Цвета", &TForm1::N2Click);
    // N8 and N9 sit on the menu bar itself and run their handler on a single click, with no
    // drop-down.
    item(nullptr, &N8, "N8", "Активные тесты", &TForm1::N8Click);
    item(nullptr, &N9, "N9", "О программе", &TForm1::N9Click);
}

}  // namespace dp
