#include "dxlink32_portmap.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dx {

namespace {

// Whether gid is among the groups of the running process.
bool inSession(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

} // namespace

DeviceAccess deviceAccess(const std::string& path) {
    DeviceAccess out;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        out.kind = DeviceAccess::Kind::Missing;
        return out;
    }
    // access() judges by the same rules as open() without touching the device's lines.
    if (::access(path.c_str(), R_OK | W_OK) == 0 || (errno != EACCES && errno != EPERM))
        return out;
    out.kind = DeviceAccess::Kind::NoPermission;
    out.groupMayUse = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
    const passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_name)
        out.user = pw->pw_name;
    const gid_t primary = pw ? pw->pw_gid : getgid();
    if (const group* gr = getgrgid(st.st_gid)) {
        out.group = gr->gr_name ? gr->gr_name : "";
        bool listed = primary == st.st_gid;
        for (char** m = gr->gr_mem; m && *m && !listed; ++m)
            listed = out.user == *m;
        out.memberAfterLogin = listed && !inSession(st.st_gid);
    }
    return out;
}

} // namespace dx
