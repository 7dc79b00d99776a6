#pragma once
// A drive for the benchmarks, with every gauge, channel and lamp moving, so that no
// drawing or copying is cheaper than it would be with real data.

#include "ecu/EngineSample.h"

namespace dp::bench {

// Sample i of a drive recorded at perSecond samples a second.
inline TEngineSample DriveSample(int i, int perSecond)
{
    TEngineSample s;
    s.Time = float(i) / float(perSecond);
    s.EngineSpeed = 800.0f + float((i * 37) % 6000);
    s.VehicleSpeed = float((i / 10) % 180);
    s.ThrottleSensor = 0.5f + 0.001f * float(i % 4000);
    s.MafSensor = 1.0f + 0.001f * float((i * 7) % 4000);
    s.CoolantTemp = float(20 + (i / 100) % 70);
    s.InjectionTime = 2.0f + 0.01f * float(i % 1000);
    s.IgnitionAdvance = float(10 + i % 30);
    s.AirFuel = float(100 + i % 40);
    s.O2Sensor = 0.1f * float(i % 9);
    s.Battery = 13.0f + 0.1f * float(i % 12);
    s.AirFuelLearnt = float(100 + i % 10);
    s.IdleValve = float(20 + i % 40);
    const uint8_t on = (i / 50) % 2 ? 100 : 0;
    s.StartFlag = s.SteeringFlag = s.NeutralFlag = s.VtcFlag = on;
    s.FuelPumpFlag = s.FanFlag = s.WgFlag = s.EgrFlag = uint8_t(100 - on);
    return s;
}

}  // namespace dp::bench
