#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/addons/editors/tiled/TiledLayer.h"

namespace dais {
class ByteArray;
}

namespace arc {

class TiledTile;

/// A tile layer of a level document. Its "data" element (CSV, or base64 optionally zlib-compressed) is decoded
/// on the first read of `get_tileArray` into global ids in row order, each without its flip flags and 0 where no
/// tileset owns it, whatever the encoding; data that does not hold exactly `width` x `height` ids is refused.
class TiledTileLayer : public TiledLayer {
public:
    /// The standard base64 alphabet followed by the padding character at index 64.
    static constexpr const char* BASE64_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    /// One entry per id passed through `resolveTile` and per decoded cell: the tile when a tileset owns it, else
    /// null.
    std::vector<std::shared_ptr<TiledTile>> tiles;
    /// The layer's "data" element.
    pugi::xml_node xmlData;

protected:
    friend struct lang::MakeAccess;
    /// Throws "layer is missing attribute width" / "height", "Error loading TiledLayer level data" without data.
    void construct(pugi::xml_node element, TiledMap* owner);

public:
    /// The data element's "encoding", read anew on each call; throws "data is missing attribute encoding".
    std::string get_encoding() const;
    /// The CSV text without leading white space, kept after the first read; throws "Must use CSV encoding in order
    /// to get CSV data." for other data.
    const std::string& get_csvData();
    /// The decoded ids, kept after the first successful read (callers may change them in place); a failed read
    /// keeps nothing, so the next read fails the same way.
    std::vector<int32_t>& get_tileArray();
    /// The decoded (and decompressed) bytes of base64 data, little-endian, read position 0.
    std::shared_ptr<dais::ByteArray> getByteArrayData() const;
    /// Decodes base64 text, skipping white space anywhere; throws "TiledLayer - data is not valid base64" for any
    /// other character outside the alphabet, misplaced padding or an incomplete last group.
    static std::shared_ptr<dais::ByteArray> base64ToByteArray(const std::string& text);
    /// The plain global id when a tileset of the map owns the stored value, else 0; appends to `tiles`.
    int32_t resolveTile(uint32_t stored);

private:
    std::optional<std::string>          _csvData;
    std::optional<std::vector<int32_t>> _tileArray;

    int64_t cellCount() const { return int64_t(width) * height; }
    /// The stored values of the data, flag bits included, refused unless there are `width` x `height`.
    std::vector<uint32_t> csvValues();
    std::vector<uint32_t> base64Values() const;
    int32_t               resolveInto(uint32_t stored, std::vector<std::shared_ptr<TiledTile>>& decoded) const;
    void                  checkCount(size_t count) const;
};

}  // namespace arc
