#pragma once

#include <map>
#include <memory>
#include <string>

namespace dais {

class BitmapData;
class Sound;

/// The bitmaps and sounds `Assets::getBitmapData` and `Assets::getSound` kept for reuse, by id.
class AssetCache {
public:
    bool                        hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }
    std::shared_ptr<BitmapData> getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap) { bitmaps_[id] = std::move(bitmap); }
    /// Forgets the bitmap; true when there was one.
    bool                   removeBitmapData(const std::string& id) { return bitmaps_.erase(id) != 0; }
    bool                   hasSound(const std::string& id) const { return sounds_.count(id) != 0; }
    std::shared_ptr<Sound> getSound(const std::string& id) const;
    void setSound(const std::string& id, std::shared_ptr<Sound> sound) { sounds_[id] = std::move(sound); }
    /// Forgets the sound; true when there was one.
    bool removeSound(const std::string& id) { return sounds_.erase(id) != 0; }
    void clear() {
        bitmaps_.clear();
        sounds_.clear();
    }

private:
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps_;
    std::map<std::string, std::shared_ptr<Sound>>      sounds_;
};

}  // namespace dais
