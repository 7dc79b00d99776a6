// The port settings dialog driven as a user would, with a port list the test controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/TForm3.h"

namespace dp {
namespace {

class PortDialog : public ::testing::Test {
protected:
    PortDialog()
    {
        ports = {{"COM1", "Устройство: COM1", ""},
                 {"COM3", "Устройство: COM3\nОписание: USB-SERIAL CH340\nПроизводитель: wch.cn", ""},
                 {"ttyUSB0", "Устройство: /dev/ttyUSB0\nСерийный номер: A50285BI", ""},
                 {"VIRTUAL-ECU", "Встроенный имитатор ЭБУ", ""}};
    }
    QStringList Entries(const QComboBox* box) const
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    // Picks an entry, as choosing it from the drop-down list does.
    static void Pick(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setFocus();
        box->setCurrentIndex(index);
    }

    TAppSettings settings;
    std::vector<PortListEntry> ports;
    TForm3 form{settings, nullptr, [this] { return ports; }};
};

TEST_F(PortDialog, FirstShowingWithTheDefaults)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("   Настройки"));
    EXPECT_EQ(form.size(), QSize(259, 172));
    struct Label {
        QLabel* label;
        const char* text;
        QPoint pos;
    };
    const Label labels[] = {{form.sLabel1, "COM-порт", {8, 20}},
                            {form.sLabel2, "Скорость", {8, 44}},
                            {form.sLabel3, "Обновлений в сек", {8, 68}}};
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(l.label->pos(), l.pos);
    }
    EXPECT_EQ(form.sComboBox1->geometry(), QRect(108, 16, 145, 21));
    EXPECT_EQ(form.sComboBox2->geometry(), QRect(108, 40, 145, 21));
    EXPECT_EQ(form.sComboBox3->geometry(), QRect(108, 64, 145, 21));
    EXPECT_EQ(form.sButton1->geometry(), QRect(56, 140, 75, 25));
    EXPECT_EQ(form.sButton2->geometry(), QRect(136, 140, 75, 25));
    EXPECT_EQ(form.sButton1->text(), QStringLiteral("Применить"));
    EXPECT_EQ(form.sButton2->text(), QStringLiteral("Отмена"));
    // Before the first showing: the boxes as created.
    EXPECT_EQ(form.sComboBox1->count(), 0);
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("Выберите порт"));
    EXPECT_EQ(form.sComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.sComboBox2->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form.sComboBox3->currentText(), QStringLiteral("10"));

    form.show();
    EXPECT_EQ(Entries(form.sComboBox1), QStringList({"COM1", "COM3", "ttyUSB0", "VIRTUAL-ECU"}));
    EXPECT_EQ(form.sComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("Выберите порт"));
    EXPECT_EQ(form.sComboBox1->itemData(1, Qt::ToolTipRole).toString(), ports[1].toolTip);
    EXPECT_EQ(Entries(form.sComboBox2), QStringList({"9600", "19200", "38400", "56000", "128000", "256000"}));
    EXPECT_EQ(form.sComboBox2->currentIndex(), 0);
    EXPECT_EQ(Entries(form.sComboBox3), QStringList({"1", "2", "4", "5", "8", "10", "15", "20"}));
    EXPECT_EQ(form.sComboBox3->currentIndex(), 5);

    // Applying at once changes nothing: no port was picked.
    form.sButton1->click();
    EXPECT_EQ(settings, TAppSettings{});
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PortDialog, StandsCentredOnTheScreen)
{
    form.show();
    // Placed before its frame is known: centred within the frame's width.
    const QPoint offCentre = form.frameGeometry().center() - form.screen()->availableGeometry().center();
    const QPoint frame = form.geometry().topLeft() - form.frameGeometry().topLeft();
    EXPECT_LE(std::abs(offCentre.x()), frame.x() + 1);
    EXPECT_LE(std::abs(offCentre.y()), frame.y() + 1);
}

TEST_F(PortDialog, ApplyStoresPortSpeedAndRate)
{
    form.show();
    Pick(form.sComboBox1, "COM3");
    EXPECT_EQ(form.sComboBox1->toolTip(), ports[1].toolTip);  // tells the adapters apart
    Pick(form.sComboBox2, "38400");
    Pick(form.sComboBox3, "4");
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "COM3");
    EXPECT_EQ(settings.BaudIndex, 10);
    EXPECT_EQ(settings.UpdatesPerSecond, 4);
    EXPECT_EQ(RefreshIntervalMs(settings.UpdatesPerSecond), 250);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PortDialog, CancelKeepsSettingsAndTheNextShowingReselectsThem)
{
    form.show();
    Pick(form.sComboBox2, "256000");
    form.sComboBox3->setEditText("7");  // typed, not picked
    form.sButton2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings, TAppSettings{});
    // The boxes keep the user's state while hidden; showing selects from the settings.
    EXPECT_EQ(form.sComboBox2->currentText(), QStringLiteral("256000"));
    form.show();
    EXPECT_EQ(form.sComboBox2->currentIndex(), 0);
    EXPECT_EQ(form.sComboBox2->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form.sComboBox3->currentText(), QStringLiteral("10"));
}

TEST_F(PortDialog, StreamCheckBoxShowsTheSettingAndOnlyApplyStoresIt)
{
    EXPECT_EQ(form.sCheckBox1->text(), QStringLiteral("Непрерывный поток"));
    EXPECT_EQ(form.sCheckBox1->geometry().topLeft(), QPoint(8, 96));  // below the rate
    EXPECT_LT(form.sCheckBox1->geometry().bottom(), form.sButton1->geometry().top());
    EXPECT_FALSE(form.sCheckBox1->isChecked());

    settings.ContinuousStream = true;
    form.show();
    EXPECT_TRUE(form.sCheckBox1->isChecked());
    form.sCheckBox1->click();
    form.sButton2->click();  // "Отмена"
    EXPECT_TRUE(settings.ContinuousStream);
    form.show();
    EXPECT_TRUE(form.sCheckBox1->isChecked());  // from the settings again

    form.sCheckBox1->click();
    form.sButton1->click();  // "Применить"
    EXPECT_FALSE(settings.ContinuousStream);
    form.show();
    form.sCheckBox1->click();
    form.sButton1->click();
    EXPECT_TRUE(settings.ContinuousStream);
    EXPECT_EQ(settings.PortName, TAppSettings{}.PortName);  // nothing else was picked
}

TEST_F(PortDialog, TypedPortIsCheckedAndARefusalStaysInTheDialog)
{
    form.show();
    EXPECT_TRUE(form.sLabel4->text().isEmpty());
    form.sComboBox1->setFocus();
    form.sComboBox1->lineEdit()->clear();
    QTest::keyClicks(form.sComboBox1->lineEdit(), "/dev/ttyUSB97");  // not there
    Pick(form.sComboBox2, "38400");
    form.sButton1->click();
    EXPECT_TRUE(form.isVisible());  // refused: the user can correct it
    EXPECT_TRUE(form.sLabel4->toolTip().startsWith(QStringLiteral("Нет такого порта: /dev/ttyUSB97")));
    EXPECT_FALSE(form.sLabel4->text().isEmpty());
    EXPECT_EQ(settings, TAppSettings{});  // nothing stored, the speed neither

    form.sComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form.sComboBox1->lineEdit(), "/dev/null");  // a character device
    EXPECT_TRUE(form.sLabel4->text().isEmpty());  // typing clears the old reason
    QTest::keyClick(form.sComboBox1->lineEdit(), Qt::Key_Return);  // neither adds an entry nor applies
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.sComboBox1->count(), 4);
    form.sButton1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings.PortName, "/dev/null");
    EXPECT_EQ(settings.BaudIndex, 10);
}

// While shown, the list follows adapters as they come and go, about once a second.
TEST_F(PortDialog, ListFollowsThePlugWhileShown)
{
    EXPECT_FALSE(form.RefreshTimer->isActive());
    form.show();
    EXPECT_TRUE(form.RefreshTimer->isActive());
    EXPECT_LE(form.RefreshTimer->interval(), 1000);
    ports.insert(ports.begin() + 3, PortListEntry{"/dev/serial/by-id/usb-FTDI-if00-port0", "Устройство: /dev/ttyUSB1",
                                                  "ttyUSB1 — FTDI, A50285BI"});
    QElapsedTimer waited;
    waited.start();
    while (form.sComboBox1->count() < 5 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Entries(form.sComboBox1),
              QStringList({"COM1", "COM3", "ttyUSB0", "ttyUSB1 — FTDI, A50285BI", "VIRTUAL-ECU"}));
    // Escape hides the dialog without a close: the refreshing stops all the same.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.RefreshTimer->isActive());
}

// A pick stands for its port's name: it survives refreshes while that port is there,
// also when the adapter came back under another device name, and typing is left alone.
TEST_F(PortDialog, PickSurvivesRefreshesWhileItsPortIsThere)
{
    const QString stable = QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
    ports[2] = {stable, "Устройство: /dev/ttyUSB0", "ttyUSB0 — FTDI, A50285BI"};
    form.show();
    Pick(form.sComboBox1, "ttyUSB0 — FTDI, A50285BI");
    ports.insert(ports.begin(), PortListEntry{"ttyACM0", "Устройство: /dev/ttyACM0", ""});
    form.FillPortList();  // a refresh tick
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("ttyUSB0 — FTDI, A50285BI"));

    ports[3] = {stable, "Устройство: /dev/ttyUSB1", "ttyUSB1 — FTDI, A50285BI"};  // replugged
    form.FillPortList();
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("ttyUSB1 — FTDI, A50285BI"));
    EXPECT_EQ(form.sComboBox1->toolTip(), QStringLiteral("Устройство: /dev/ttyUSB1"));

    form.sComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form.sComboBox1->lineEdit(), "/dev/nu");
    ports.erase(ports.begin());
    form.FillPortList();
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("/dev/nu"));  // half-typed text stays
    QTest::keyClicks(form.sComboBox1->lineEdit(), "ll");
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "/dev/null");

    form.show();
    Pick(form.sComboBox1, "ttyUSB1 — FTDI, A50285BI");
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, stable.toStdString());  // the stable name, not the text
}

TEST_F(PortDialog, EachShowingListsThePortsOnceAndKeepsThePick)
{
    form.show();
    Pick(form.sComboBox1, "ttyUSB0");
    form.sButton2->click();
    ports.insert(ports.begin(), PortListEntry{"ttyACM0", "Устройство: /dev/ttyACM0", ""});  // plugged in meanwhile
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(Entries(form.sComboBox1), QStringList({"ttyACM0", "COM1", "COM3", "ttyUSB0", "VIRTUAL-ECU"}));
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("ttyUSB0"));
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "ttyUSB0");
}

TEST_F(PortDialog, APickedPortThatVanishedIsNoLongerChosen)
{
    form.show();
    Pick(form.sComboBox1, "ttyUSB0");
    form.sButton2->click();
    ports.erase(ports.begin() + 2);  // the adapter was pulled
    form.show();
    EXPECT_EQ(form.sComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("Выберите порт"));
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "COM1");
}

TEST_F(PortDialog, NoPortsLeavesTheBoxEmptyAndTheNameAlone)
{
    ports.clear();
    form.show();
    EXPECT_EQ(form.sComboBox1->count(), 0);
    EXPECT_EQ(form.sComboBox1->currentText(), QStringLiteral("Выберите порт"));
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "COM1");
}

// Values only the settings file can hold: shown as they are with no entry selected, so
// "Применить" after changing only the port keeps them; a picked entry replaces them.
TEST_F(PortDialog, ValuesTheListsDoNotOfferAreShownAndSurviveApply)
{
    settings.BaudIndex = 13;
    settings.UpdatesPerSecond = 3;
    form.show();
    EXPECT_EQ(form.sComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.sComboBox2->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(form.sComboBox3->currentIndex(), -1);
    EXPECT_EQ(form.sComboBox3->currentText(), QStringLiteral("3"));
    Pick(form.sComboBox1, "COM3");
    form.sButton1->click();
    EXPECT_EQ(settings.PortName, "COM3");
    EXPECT_EQ(settings.BaudIndex, 13);
    EXPECT_EQ(settings.UpdatesPerSecond, 3);

    form.show();
    EXPECT_EQ(form.sComboBox3->currentText(), QStringLiteral("3"));
    Pick(form.sComboBox3, "2");
    form.sButton1->click();
    EXPECT_EQ(settings.BaudIndex, 13);
    EXPECT_EQ(settings.UpdatesPerSecond, 2);
}

}  // namespace
}  // namespace dp
