#include "LowLatency.h"
#include "dxlink32_portmap.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace dx {

UsbSerial usbSerial(const std::string& path, const std::string& devices) {
    UsbSerial out;
    if (path.empty())
        return out;
    // The kernel knows the device by the name of the node itself, not of a link to it.
    std::error_code ec;
    const fs::path node = fs::canonical(path, ec);
    const fs::path folder = fs::path(devices) / (ec ? fs::path(path) : node).filename();
    if (!fs::is_directory(folder, ec))
        return out;
    out.usb = true;
    // The driver's folder is where the link "driver" leads: its name is the driver's.
    const fs::path driver = fs::read_symlink(folder / "driver", ec);
    if (!ec)
        out.driver = driver.filename().string();
    std::ifstream timer(folder / "latency_timer");
    int ms = -1;
    if (timer >> ms && ms >= 0)
        out.latencyTimerMs = ms;
    return out;
}

UsbSerial usbSerialWhenOpen(const std::string& path, const std::string& devices) {
    const UsbSerial closed = usbSerial(path, devices);
    if (!closed.usb)
        return closed;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return closed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return closed;
    }
    const bool switched = requestLowLatency(fd);
    const UsbSerial open = usbSerial(path, devices);
    if (switched)
        dropLowLatency(fd);
    flock(fd, LOCK_UN);
    ::close(fd);
    return open;
}

} // namespace dx
