// Opens the port named on the command line as the real backend does and prints what
// the user would read: "opened", or the error text. The permission test runs it under
// an account that may not open the port.

#include <QCoreApplication>
#include <cstdio>

#include "ecu/QtSerialBackend.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    dp::QtSerialBackend port;
    port.setPortName(argv[1]);
    try {
        port.open();
    } catch (const dp::SerialError& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    std::printf("opened\n");
    return 0;
}
