#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/graphics/frames/ArcFramesCollection.h"

namespace arc {

/// One graphic cut into named frames, possibly trimmed, turned or mirrored, as a texture-atlas description lists
/// them. The readers parse a description once per graphic: a later call with the same image returns the
/// collection filed with it, whatever description it passes. A description is the id of a text asset or the text
/// itself. A reader that fails (malformed text, a missing required attribute) throws and leaves nothing filed.
class ArcAtlasFrames : public ArcFramesCollection {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.frames.ArcAtlasFrames";
    using Ptr = std::shared_ptr<ArcAtlasFrames>;
    using Description = std::optional<std::string>;

protected:
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border = nullptr);

public:
    /// The oldest filed atlas collection of the graphic with that border ((0, 0) by default); a weak border is put
    /// back.
    static Ptr findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* border = nullptr);

    // readers; null when the cache makes no graphic of the source, or for a null description
    static Ptr fromSparrow(const ArcGraphicSource& source, const Description& description);
    static Ptr fromTexturePackerJson(const ArcGraphicSource& source, const Description& description);
    /// The same for a description already parsed.
    static Ptr fromTexturePackerJsonData(const ArcGraphicSource& source, const nlohmann::ordered_json& description);
    static Ptr fromTexturePackerXml(const ArcGraphicSource& source, const Description& description);
    static Ptr fromLibGdx(const ArcGraphicSource& source, const Description& description);
    static Ptr fromSpriteSheetPacker(const ArcGraphicSource& source, const Description& description);

    /// A collection of the same graphic whose frames are these with the extra border; found again when filed.
    std::shared_ptr<ArcFramesCollection> addBorder(ArcPoint* border) override;
    Ptr                                  addAtlasBorder(ArcPoint* border);
};

}  // namespace arc
