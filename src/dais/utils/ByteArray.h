#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/Object.h"

namespace dais {

enum class Endian { LITTLE_ENDIAN_, BIG_ENDIAN_ };

/// Bytes with a read position. Numbers are read little-endian unless `endian` says otherwise; reading past the
/// end throws lang::Error("End of file was encountered.") and leaves the position where it was.
class ByteArray : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.utils.ByteArray";

    std::vector<uint8_t> data;
    uint32_t             position = 0;
    Endian               endian = Endian::LITTLE_ENDIAN_;

    uint32_t get_length() const { return static_cast<uint32_t>(data.size()); }
    /// Grows with zero bytes or cuts; the position stays inside.
    void     set_length(uint32_t length);
    uint32_t get_bytesAvailable() const { return position < data.size() ? get_length() - position : 0; }

    // reading
    bool        readBoolean();
    int         readByte();
    int         readUnsignedByte();
    int         readShort();
    int         readUnsignedShort();
    int32_t     readInt();
    uint32_t    readUnsignedInt();
    float       readFloat();
    double      readDouble();
    std::string readUTFBytes(uint32_t length);
    /// Copies `length` bytes (all available when 0) into `target` at `offset`.
    void readBytes(ByteArray& target, uint32_t offset = 0, uint32_t length = 0);

    // writing (at the position, growing as needed)
    void writeByte(int value);
    void writeUnsignedInt(uint32_t value);
    void writeInt(int32_t value) { writeUnsignedInt(static_cast<uint32_t>(value)); }
    void writeUTFBytes(const std::string& text);
    void writeBytes(const uint8_t* bytes, size_t length);

    /// Replaces the bytes with their zlib inflation and rewinds; throws lang::Error("There was an error
    /// decompressing the data.") and leaves the bytes unchanged when they are not a valid zlib stream or would
    /// inflate to more than `maxLength` bytes.
    void uncompress(uint32_t maxLength = UINT32_MAX);
    /// Replaces the bytes with their zlib deflation and moves the position to the end.
    void        compress();
    std::string toString() const { return std::string(data.begin(), data.end()); }

protected:
    friend struct lang::MakeAccess;
    void construct() {}
    void construct(std::vector<uint8_t> bytes) { data = std::move(bytes); }

private:
    const uint8_t* take(uint32_t count);
    uint64_t       readNumber(int size);
};

}  // namespace dais
