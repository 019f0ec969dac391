// A device as an entry point opens it for the run, with which of standard
// input and output bypass it (are redirected). Each back-end has its own
// way to open one; only the entry points choose among them.
#pragma once

#include <functional>
#include <memory>

#include "platform/device/console_device.hpp"
#include "platform/device/environment.hpp"
#include "platform/device/os_services.hpp"

namespace prismola {

struct OpenedDevice {
    std::unique_ptr<ConsoleDevice> device;
    bool inputRedirected = true;
    bool outputRedirected = true;
};

// Called once, when start-up takes over the console, with the environment
// it read.
using DeviceOpener = std::function<OpenedDevice(const OsServices&, const Environment&)>;

}  // namespace prismola
