#pragma once
// A folder of paths of every kind a port name may lead to: a plain file, a link to a
// device that is gone (an unplugged adapter's by-id name), and links to a live
// pseudo-terminal, one with spaces and Cyrillic letters, one with a long name.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "sim/PtyServer.h"

namespace dp::test {

class DevicePaths : public ::testing::Test {
protected:
    DevicePaths()
    {
        QFile plain(At("plain file"));
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
        QFile gone(At("gone"));
        EXPECT_TRUE(gone.open(QIODevice::WriteOnly));
        gone.close();
        EXPECT_TRUE(QFile::link(At("gone"), At(kUnplugged)));
        EXPECT_TRUE(gone.remove());  // the link stays, leading nowhere
        for (const std::string& link : {std::string(kTerminalLink), std::string(kOddLink), LongLink()})
            EXPECT_TRUE(QFile::link(Terminal(), At(link.c_str())));
    }
    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString Terminal() const { return QString::fromStdString(server.slavePath()); }
    static std::string LongLink() { return std::string(200, 'n'); }

    static constexpr const char* kUnplugged = "usb-FTDI_FT232R-if00-port0";
    static constexpr const char* kTerminalLink = "terminal-link";
    static constexpr const char* kOddLink = "адаптер порт";  // spaces and Cyrillic letters

    QTemporaryDir dir;
    sim::PtyServer server{sim::EcuOptions{}, 9600};
};

}  // namespace dp::test
