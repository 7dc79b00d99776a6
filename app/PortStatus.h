#pragma once
// The main window's title tells which port and speed the program uses and whether it
// is connected, so a wrong port is seen before "Подключиться" is pressed.

#include <QString>
#include <string>

namespace dp {

// "DravikProbe — ttyUSB0, 9600 бит/с — подключено"; speed codes as in the settings.
QString MainWindowTitle(const std::string& portName, int baudIndex, bool connected);

}  // namespace dp
