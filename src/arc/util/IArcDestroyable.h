#pragma once

namespace arc {

/// Something whose life ends with `destroy()`: it releases what the object holds and clears its references, and
/// never frees memory. It runs once: a second call, or one made while the first runs (from an exit or a callback
/// that destroy set off), does nothing, so a destroy that calls out cannot come back into itself. Only the pooling
/// mechanism hands a destroyed object out again, with a new life (`ArcNewLife`).
class IArcDestroyable {
public:
    virtual ~IArcDestroyable() = default;

    void destroy() {
        if (_destroyed) return;
        _destroyed = true;
        onDestroy();
    }
    /// True from the start of the first `destroy()` on; a loop that called out reads it to stop at once.
    bool isDestroyed() const { return _destroyed; }

protected:
    /// What `destroy()` releases; an override ends or starts with its base's.
    virtual void onDestroy() = 0;

private:
    friend class ArcNewLife;

    bool _destroyed = false;
};

}  // namespace arc
