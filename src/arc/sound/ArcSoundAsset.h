#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dais {
class Sound;
}

namespace lang {
class Class;
}  // namespace lang

namespace arc {

/// What a sound is loaded from: platform sound data, a class whose instances are sound data, or an asset id.
/// Null by default.
class ArcSoundAsset {
public:
    ArcSoundAsset() = default;
    ArcSoundAsset(std::nullptr_t) {}
    ArcSoundAsset(std::shared_ptr<dais::Sound> sound) : _sound(std::move(sound)) {}
    ArcSoundAsset(std::string assetId) : _assetId(std::move(assetId)) {}
    ArcSoundAsset(const char* assetId) : _assetId(std::string(assetId)) {}
    /// A class of sound data; null counts as no asset.
    ArcSoundAsset(const lang::Class* soundClass) : _class(soundClass) {}

    bool                                isNull() const { return !_sound && !_assetId && _class == nullptr; }
    const std::shared_ptr<dais::Sound>& sound() const { return _sound; }
    const std::optional<std::string>&   assetId() const { return _assetId; }
    const lang::Class*                  soundClass() const { return _class; }

    /// The sound data: the sound itself, a new instance of the class when that is sound data, the asset
    /// library's cached copy of a SOUND or MUSIC asset; null for anything else.
    std::shared_ptr<dais::Sound> resolve() const;

private:
    std::shared_ptr<dais::Sound> _sound;
    std::optional<std::string>   _assetId;
    const lang::Class*           _class = nullptr;
};
}  // namespace arc
