#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

/// Watches one folder for files written in it (a file closed after writing, or renamed into place), from its making
/// on. The system queues what happens, so `take` needs no waiting: it reads what has happened so far.
class FolderWrites {
public:
    explicit FolderWrites(const std::string& folder) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd >= 0) inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FolderWrites() {
        if (fd >= 0) ::close(fd);
    }
    FolderWrites(const FolderWrites&) = delete;
    FolderWrites& operator=(const FolderWrites&) = delete;

    bool watching() const { return fd >= 0; }
    /// The names of the files written or put in place since the last call, once per write (a save written to a
    /// temporary file and renamed shows once, under its own name).
    std::vector<std::string> take() {
        std::vector<std::string>    names;
        alignas(inotify_event) char buffer[4096];
        ssize_t                     length;
        while ((length = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                auto*       event = reinterpret_cast<inotify_event*>(at);
                std::string name = event->len > 0 ? event->name : "";
                // A temporary file counts when it is renamed into place.
                bool temporary = name.find(".tmp") != std::string::npos;
                if ((event->mask & IN_MOVED_TO) || ((event->mask & IN_CLOSE_WRITE) && !temporary)) {
                    names.push_back(name);
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd;
};
