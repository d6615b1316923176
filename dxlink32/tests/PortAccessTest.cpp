// A serial device this user may not open: the library still reports it as it must (-2, listed by
// the port search), and deviceAccess says why, naming the group that owns the device node.
#include "dxlink32.h"
#include "dxlink32_portmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs `what` in a child process as a user without the device's rights (root drops to nobody
// without supplementary groups) and returns what it wrote.
template <class F> std::string alsFremderBenutzer(F what) {
    int rohr[2];
    if (pipe(rohr) != 0)
        return "pipe failed";
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const std::string text = what();
        [[maybe_unused]] ssize_t w = write(rohr[1], text.data(), text.size());
        _exit(0);
    }
    close(rohr[1]);
    std::string text;
    char puffer[256];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        text.append(puffer, size_t(n));
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with " + std::to_string(status);
    return text;
}

class PortAccessTest : public ::testing::Test {
protected:
    int master = -1, slave = -1;
    std::string pfad;
    std::string gruppe; // the group that keeps its rights on the device

    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        pfad = name;
        // The device's group may read and write, its owner and everybody else may not (root
        // passes every permission check, so the test then runs as nobody). As root the device
        // goes to the group that serial devices have on Debian.
        if (geteuid() == 0) {
            const group* dialout = getgrnam("dialout");
            ASSERT_NE(dialout, nullptr) << "no group dialout on this system";
            ASSERT_EQ(chown(pfad.c_str(), 0, dialout->gr_gid), 0);
        }
        ASSERT_EQ(chmod(pfad.c_str(), 0060), 0);
        struct stat st {};
        ASSERT_EQ(stat(pfad.c_str(), &st), 0);
        const group* g = getgrgid(st.st_gid);
        ASSERT_NE(g, nullptr);
        gruppe = g->gr_name;
        setenv("DXLINK_PORTS", ("7=" + pfad).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("DXLINK_PORTS");
        close(slave);
        close(master);
    }
};

TEST_F(PortAccessTest, DeviceWithoutRightsIsListedRefusedAndExplained) {
    const std::string gesehen = alsFremderBenutzer([this] {
        const dx::DeviceAccess a = dx::deviceAccess(pfad);
        std::vector<int16_t> ports(DXLINK32_MAX_PORT + 1);
        int16_t anzahl = 0;
        SearchForComPorts(ports.data(), &anzahl);
        bool gelistet = false;
        for (int i = 0; i < anzahl; ++i)
            gelistet = gelistet || ports[size_t(i)] == 7;
        const int16_t offen = DXOpenCom(7, 9600, 2);
        if (offen >= 0)
            DXCloseCom();
        return "kind " + std::to_string(int(a.kind)) + " group " + a.group + " groupMayUse " +
               std::to_string(a.groupMayUse) + " afterLogin " + std::to_string(a.memberAfterLogin) +
               " listed " + std::to_string(gelistet) + " open " + std::to_string(offen);
    });
    EXPECT_EQ(gesehen, "kind " + std::to_string(int(dx::DeviceAccess::Kind::NoPermission)) + " group " +
                           gruppe + " groupMayUse 1 afterLogin 0 listed 1 open -2");
}

TEST_F(PortAccessTest, MissingAndUsableDevices) {
    ASSERT_EQ(chmod(pfad.c_str(), 0666), 0);
    EXPECT_EQ(alsFremderBenutzer([this] { return std::to_string(int(dx::deviceAccess(pfad).kind)); }),
              std::to_string(int(dx::DeviceAccess::Kind::Usable)));
    EXPECT_EQ(dx::deviceAccess("/dev/ventolo-no-such-device").kind, dx::DeviceAccess::Kind::Missing);
    EXPECT_EQ(dx::deviceAccess("").kind, dx::DeviceAccess::Kind::Missing);
}

} // namespace
