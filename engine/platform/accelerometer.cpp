/*
 * Looks for an accelerometer through SDL on first use and keeps the outcome, found or not, in a
 * function-local static that both public functions share.
 */
#include "engine/platform/accelerometer.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace heft {
namespace {

struct Sensor {
  bool tried = false;
  SDL_Sensor* sensor = nullptr;
};

Sensor& sensor() {
  static Sensor s;
  if (!s.tried) {
    // Set before the attempt, so a failure is neither retried nor logged again.
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
      log::info(std::string("accelerometer: no sensor subsystem (") + SDL_GetError() + ")");
      return s;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        s.sensor = SDL_SensorOpen(i);
        if (s.sensor) break;
      }
    }
  }
  return s;
}

}  // namespace

bool hasAccelerometer() { return sensor().sensor != nullptr; }

Vec3 readAccelerometer() {
  Sensor& s = sensor();
  if (!s.sensor) return Vec3(0);
  SDL_SensorUpdate();
  float data[3] = {0, 0, 0};
  if (SDL_SensorGetData(s.sensor, data, 3) != 0) return Vec3(0);
  // SDL reports m/s², so 9.80665 becomes 1.
  return Vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
}

}  // namespace heft
