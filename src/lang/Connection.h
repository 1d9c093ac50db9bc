#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace lang {

/// A subscription held by its owner (a listener on a dispatcher, a handler on a signal): destroying it, or calling
/// `disconnect`, removes the listener. An owner that holds its connections is never called after it is dropped, even
/// when nobody called its `destroy()`. Disconnecting after the source is gone, or twice, does nothing.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> cut) : cut_(std::move(cut)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : cut_(std::exchange(other.cut_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            cut_ = std::exchange(other.cut_, nullptr);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto cut = std::exchange(cut_, nullptr)) cut();
    }
    /// False once disconnected (by this handle); the source may have let the listener go on its own meanwhile.
    bool connected() const { return static_cast<bool>(cut_); }

private:
    std::function<void()> cut_;
};

/// The connections of one owner, cut together when the owner is destroyed or dropped.
class Connections {
public:
    Connections() = default;
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&& other) noexcept {
        if (this != &other) {
            disconnectAll();
            list_ = std::move(other.list_);
        }
        return *this;
    }
    ~Connections() { disconnectAll(); }

    Connections& operator+=(Connection connection) {
        list_.push_back(std::move(connection));
        return *this;
    }
    /// Cuts every connection, newest first.
    void disconnectAll() {
        auto list = std::move(list_);
        list_.clear();
        while (!list.empty()) list.pop_back();
    }
    bool empty() const { return list_.empty(); }

private:
    std::vector<Connection> list_;
};

}  // namespace lang
