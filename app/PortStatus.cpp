/*
 * Builds the title from the trimmed port name (blank shows the not-chosen text), the bit rate for
 * the speed code, and the connection state.
 */
#include "app/PortStatus.h"

#include "ecu/SerialPort.h"

namespace dp {

QString MainWindowTitle(const std::string& portName, int baudIndex, bool connected)
{
    const QString port = QString::fromStdString(portName).trimmed();
    return QStringLiteral("DravikProbe — %1, %2 бит/с — %3")
        .arg(port.isEmpty() ? QStringLiteral("порт не выбран") : port)
        .arg(BaudRateForCode(baudIndex))
        .arg(connected ? QStringLiteral("подключено") : QStringLiteral("не подключено"));
}

}  // namespace dp
