/* dxlink32 port map: port numbers ("COMn") to device paths, as the library opens them.
 *
 * Defaults: 1..32 are /dev/ttyS0.., 33..64 /dev/ttyUSB0.., 65..96 /dev/ttyACM0... The per-user
 * file ~/.config/Ventolo/ports.conf ("n=path" lines, '#' starts a comment) and then the
 * environment variable DXLINK_PORTS ("n=path,n=path") override them per number; an empty
 * path removes a port. deviceAccess tells whether this user may open a device node, and what
 * stands in the way. C++ only: link the static library dxlink32_portmap. */
#pragma once

#include "dxlink32.h"

#include <map>
#include <string>

namespace dx {

constexpr int kHighestPort = DXLINK32_MAX_PORT;

class PortMap {
public:
    // Defaults, then the per-user file, then DXLINK_PORTS (which wins).
    static PortMap fromEnvironment();

    // Builds a map from the override texts (either may be empty).
    // fileText: lines "n=path", '#' starts a comment. envText: "n=path,n=path".
    static PortMap fromTexts(const std::string& fileText, const std::string& envText);

    // Device path of port n, empty when n has none.
    std::string path(int n) const;

    // Port numbers with a path, ascending.
    std::map<int, std::string> all() const;

private:
    std::map<int, std::string> overrides_;
    void addEntries(const std::string& text, char separator);
};

// Whether this user may read and write a device node (without opening it), and what stands in
// the way: a serial device usually belongs to a group ("dialout") whose members may use it.
struct DeviceAccess {
    enum class Kind { Usable, Missing, NoPermission };
    Kind kind = Kind::Usable;
    std::string group;             // the group that owns the node ("" when it has no name)
    bool groupMayUse = false;      // the node gives its group read and write access
    bool memberAfterLogin = false; // the user is listed in that group, but this session began before
    std::string user;              // the user's login name
};
DeviceAccess deviceAccess(const std::string& path);

// Where the kernel lists its USB serial devices, one folder each (ttyUSB0, ...).
inline constexpr const char* kUsbSerialDevices = "/sys/bus/usb-serial/devices";

// A USB serial device as the kernel describes it. Its driver may hold received bytes until its
// latency timer runs out (16 ms by default on FTDI converters) or a USB packet is full.
struct UsbSerial {
    bool usb = false;        // the device node is a USB serial device
    std::string driver;      // its kernel driver ("ftdi_sio"), empty when the kernel names none
    int latencyTimerMs = -1; // the latency timer, -1 where the driver shows none
};
// What `devices` (a folder laid out like kUsbSerialDevices) tells of the device node `path`, which
// may be a link such as /dev/serial/by-id/...
UsbSerial usbSerial(const std::string& path, const std::string& devices = kUsbSerialDevices);
// The same while the device is open as the library opens it, with low latency asked for, so the
// timer is the one a reading works with. A device that another program holds is not opened; its
// timer is the one that program left.
UsbSerial usbSerialWhenOpen(const std::string& path, const std::string& devices = kUsbSerialDevices);

} // namespace dx
