#pragma once

namespace arc {

class ArcObject;

/// What an object needs of the path it follows: whether it runs, the link back to the object it moves, and one
/// steering step (the path only writes the object's velocity; the object's own motion step moves it).
class IArcPath {
public:
    virtual ~IArcPath() = default;

    virtual bool get_active() const = 0;
    /// Non-owning: the object holds its path, never the other way round.
    virtual void set_object(ArcObject* object) = 0;
    virtual void update(double elapsed) = 0;
};

}  // namespace arc
