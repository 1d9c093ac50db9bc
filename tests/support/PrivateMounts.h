#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

/// File systems that only a forked copy of a test sees, such as a full one, made without root where the system lets
/// a user make a user namespace. Each call returns why it failed, or an empty text; a test skips with that reason
/// where the system allows neither (a container that grants no right to mount and no user namespaces).
namespace private_mounts {

inline std::string failed(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

inline bool put(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
}

/// Gives the calling process, which must have one thread (a forked copy), a mount namespace of its own. Without the
/// right to mount it takes a user namespace too, in which it keeps its own user and group.
inline std::string enter() {
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failed("no mount namespace for this user");
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
            !put("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1")) {
            return failed("no ids in the user namespace");
        }
    }
    // What is mounted from here on stays in this namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("no private mounts");
    return "";
}

/// Mounts a memory file system that holds at most `size` (such as "4k" or "128m", in whole pages) at `folder`.
inline std::string mountMemory(const std::string& folder, const std::string& size) {
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) return failed("no tmpfs");
    return "";
}

/// Writes a file into the file system of `folder` until it holds no free byte.
inline std::string fill(const std::string& folder) {
    int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failed("no filler file");
    char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    close(fd);
    struct statvfs room {};
    if (statvfs(folder.c_str(), &room) != 0 || room.f_bavail != 0) return "the file system still has room";
    return "";
}

/// A private file system at `folder` that is full, in a namespace entered for it.
inline std::string mountFull(const std::string& folder) {
    std::string problem = enter();
    if (problem.empty()) problem = mountMemory(folder, "4k");
    return problem.empty() ? fill(folder) : problem;
}

}  // namespace private_mounts
