#pragma once

namespace tamsk {

class Serializer;
class Unserializer;

/// A class instance that writes and reads its own data (the "C" form). Only classes a resolver names explicitly
/// are ever made by the reader.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    /// Writes the instance's values with the writer's serialize operations; the writer closes with "g".
    virtual void wqSerialize(Serializer& writer) const = 0;
    /// Reads back the values wqSerialize wrote, in the same order.
    virtual void wqUnserialize(Unserializer& reader) = 0;
};

}  // namespace tamsk
