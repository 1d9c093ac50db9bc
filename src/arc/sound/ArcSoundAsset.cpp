/*
 * Turns whichever source the asset holds into playable data, trying the stored sound, then the
 * class, then the id, so that an unknown id ends in null.
 */
#include "arc/sound/ArcSoundAsset.h"

#include "lang/Class.h"
#include "dais/media/Sound.h"
#include "dais/utils/Assets.h"

namespace arc {

std::shared_ptr<dais::Sound> ArcSoundAsset::resolve() const {
    if (_sound) return _sound;
    if (_class) return _class->createAs<dais::Sound>();
    if (!_assetId) return nullptr;
    bool isSound = dais::Assets::exists(*_assetId, dais::AssetType::SOUND) ||
                   dais::Assets::exists(*_assetId, dais::AssetType::MUSIC);
    return isSound ? dais::Assets::getSound(*_assetId, true) : nullptr;
}

}  // namespace arc
