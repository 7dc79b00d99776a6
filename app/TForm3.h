#pragma once
// The port settings dialog: port, speed, refresh rate and the continuous stream, written
// into TAppSettings on "Применить". The boxes keep their contents and selections
// between showings.

#include <QDialog>
#include <functional>
#include <vector>

#include "app/PortChoice.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace dp {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    using PortLister = std::function<std::vector<PortListEntry>()>;
    explicit TForm3(TAppSettings& settings, QWidget* parent = nullptr, PortLister listPorts = [] { return AvailablePorts(); });
    static constexpr int kRefreshMs = 1000;

    QLabel *sLabel1 = nullptr, *sLabel2 = nullptr, *sLabel3 = nullptr;
    QComboBox *sComboBox1 = nullptr, *sComboBox2 = nullptr, *sComboBox3 = nullptr;
    QCheckBox* sCheckBox1 = nullptr;  // "Непрерывный поток"
    QLabel* sLabel4 = nullptr;        // why "Применить" did not take the port
    QPushButton *sButton1 = nullptr, *sButton2 = nullptr;
    QTimer* RefreshTimer = nullptr;   // the port list follows adapters while shown

    void FormShow();
    void sButton1Click();
    void sButton2Click();

    // The boxes as they stand now.
    PortBoxes Boxes() const;
    // Lists the ports again where adapters came or went; the pick stays while its
    // port is there, and text being typed is left alone.
    void FillPortList();

signals:
    void Applied();  // "Применить" stored new settings

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowRefusal(const QString& text);

    TAppSettings& settings_;
    PortLister listPorts_;
    std::vector<PortListEntry> listed_;
};

}  // namespace dp
