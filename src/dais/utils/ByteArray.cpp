/*
 * Reads and writes numbers, text and raw bytes at a moving position in a byte vector, and packs or
 * unpacks the whole vector with zlib. Reads go through take, which checks the bounds and advances
 * the position; multi-byte numbers reach it by way of readNumber, which applies the byte order.
 * Writes end in writeBytes, which grows the vector when needed, overwrites from the position and
 * advances it. Reads and writes share that one position, so reading back what was just written
 * needs the position moved back first.
 */
#include "dais/utils/ByteArray.h"

#include <zlib.h>

#include <cstring>

#include "lang/Error.h"

namespace dais {

void ByteArray::set_length(uint32_t length) {
    data.resize(length);
    if (position > length) position = length;
}

// The first test matters because position is a public field and may lie past the end, where the
// unsigned subtraction would wrap to a huge number. The returned pointer is valid only until data
// is resized.
const uint8_t* ByteArray::take(uint32_t count) {
    if (position > data.size() || data.size() - position < count) throw lang::Error("End of file was encountered.");
    const uint8_t* at = data.data() + position;
    position += count;
    return at;
}

// With bytes 01 02 and size 2, little-endian gives 1 + 2 * 256 = 513 and big-endian gives 1 * 256
// + 2 = 258.
uint64_t ByteArray::readNumber(int size) {
    const uint8_t* at = take(static_cast<uint32_t>(size));
    uint64_t       value = 0;
    for (int i = 0; i < size; ++i) {
        int shift = endian == Endian::LITTLE_ENDIAN_ ? i : size - 1 - i;
        value |= uint64_t(at[i]) << (8 * shift);
    }
    return value;
}

bool ByteArray::readBoolean() {
    return *take(1) != 0;
}
int ByteArray::readByte() {
    return static_cast<int8_t>(*take(1));
}
int ByteArray::readUnsignedByte() {
    return *take(1);
}
int ByteArray::readShort() {
    return static_cast<int16_t>(readNumber(2));
}
int ByteArray::readUnsignedShort() {
    return static_cast<uint16_t>(readNumber(2));
}
int32_t ByteArray::readInt() {
    return static_cast<int32_t>(readNumber(4));
}
uint32_t ByteArray::readUnsignedInt() {
    return static_cast<uint32_t>(readNumber(4));
}

float ByteArray::readFloat() {
    auto  bits = static_cast<uint32_t>(readNumber(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double ByteArray::readDouble() {
    uint64_t bits = readNumber(8);
    double   value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The position moves by the whole length even when a NUL cuts the text short, so fixed-width
// fields stay aligned: the 3 bytes 'a', NUL, 'b' return "a" and advance by 3.
std::string ByteArray::readUTFBytes(uint32_t length) {
    const uint8_t* at = take(length);
    std::string    text(reinterpret_cast<const char*>(at), length);
    auto           nul = text.find('\0');  // text ends at a NUL byte
    return nul == std::string::npos ? text : text.substr(0, nul);
}

void ByteArray::readBytes(ByteArray& target, uint32_t offset, uint32_t length) {
    if (length == 0) length = get_bytesAvailable();
    const uint8_t* at = take(length);
    if (target.data.size() < size_t(offset) + length) target.data.resize(size_t(offset) + length);
    std::memcpy(target.data.data() + offset, at, length);
}

void ByteArray::writeBytes(const uint8_t* bytes, size_t length) {
    if (data.size() < position + length) data.resize(position + length);
    std::memcpy(data.data() + position, bytes, length);
    position += static_cast<uint32_t>(length);
}

void ByteArray::writeByte(int value) {
    auto b = static_cast<uint8_t>(value);
    writeBytes(&b, 1);
}

void ByteArray::writeUnsignedInt(uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        int shift = endian == Endian::LITTLE_ENDIAN_ ? i : 3 - i;
        bytes[i] = static_cast<uint8_t>(value >> (8 * shift));
    }
    writeBytes(bytes, 4);
}

void ByteArray::writeUTFBytes(const std::string& text) {
    writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ByteArray::uncompress(uint32_t maxLength) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw lang::Error("There was an error decompressing the data.");
    std::vector<uint8_t> out;
    uint8_t              chunk[16384];
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so out passes maxLength by at most 16384 bytes before the loop
        // stops, however far the stream would inflate.
        if (out.size() > maxLength) break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > maxLength)
        throw lang::Error("There was an error decompressing the data.");
    data = std::move(out);
    position = 0;
}

void ByteArray::compress() {
    // The buffer starts at zlib's worst-case size; the call puts the real length in size, and the
    // buffer is then cut to it.
    uLongf               size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    ::compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
    out.resize(size);
    data = std::move(out);
    position = get_length();
}

}  // namespace dais
