#pragma once
// A settings file in a fresh folder, and settings unlike the defaults in every field.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/Settings.h"

namespace dp::test {

inline TAppSettings SettingsSample()
{
    TAppSettings s;
    s.PortName = "/dev/ttyUSB0";
    s.BaudIndex = 10;
    s.UpdatesPerSecond = 4;
    s.TitleColor = 0x00112233;
    s.ScaleColor = 0x00445566;
    s.NeedleColor = 0xFF00000F;  // a system colour reference stays as it is
    s.DigitColor = 0x00778899;
    return s;
}

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("param.bin"));
};

}  // namespace dp::test
