#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/util/ArcSignal.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Connection.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcAtlasFrames;
class ArcState;
class ArcGraphic;
class ArcNode;
class ArcPoint;
class ArcRect;
class ArcTileFrames;

/// A bitmap waiting in an atlas's batch queue.
struct PendingAtlasEntry {
    std::shared_ptr<dais::BitmapData> bmd;
    std::string                       keyStr;
};

/// Named bitmaps packed at run time into one texture (`get_bitmapData`) that starts at a minimum size and grows to
/// the right or at the bottom up to a maximum size. Free and used space is a binary tree of `ArcNode`s; packed
/// nodes keep their place for the atlas's life. The texture is the atlas graphic, cached under the atlas's name,
/// whose atlas collection holds one frame per packed bitmap. Packing throws nothing: failures give null.
///
/// `onClear` runs at every state switch (before the new state is created): it destroys an atlas that is not
/// `persist`, or whose graphic is made and unused.
class ArcAtlas : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.atlas.ArcAtlas";
    static constexpr int         DEFAULT_MIN_SIZE = 128;
    static constexpr int         DEFAULT_MAX_SIZE = 1024;

protected:
    friend struct lang::MakeAccess;
    /// Null sizes are the defaults (128 x 128 and 1024 x 1024); a maximum not above the minimum becomes the minimum.
    void construct(const std::string& name, bool powerOfTwo = false, int border = 1, bool rotate = false,
                   const ArcPoint* minSize = nullptr, const ArcPoint* maxSize = nullptr);

public:
    // packing
    /// The node holding the source's bitmap under `key` (the source's asset key or class name when null); the
    /// node already under that key when there is one; null without key or bitmap, or when it does not fit.
    std::shared_ptr<ArcNode> addNode(const ArcGraphicSource& source, const std::optional<std::string>& key = {});
    std::shared_ptr<ArcNode> getNode(const std::string& key) const;
    bool                     hasNodeWithName(const std::string& nodeName) const { return nodes.count(nodeName) != 0; }
    /// 0 and negative numbers give 1; others the smallest power of two not below their truncated value.
    static int getNextPowerOfTwo(double number);

    // frames and export
    /// The atlas graphic, made on first read; null before the first bitmap is packed.
    std::shared_ptr<ArcGraphic> get_graphic();
    /// The atlas collection with a frame per packed node; null before the first bitmap is packed.
    std::shared_ptr<ArcAtlasFrames> getAtlasFrames();
    void                            addNodeToAtlasFrames(const std::shared_ptr<ArcNode>& node);
    /// Packs a copy of the sheet with spaces and borders around its tiles and cuts it into tiles less the border.
    /// A given border enlarges the caller's tile size point by twice the border.
    std::shared_ptr<ArcTileFrames> addNodeWithSpacesAndBorders(const ArcGraphicSource&           source,
                                                               const std::optional<std::string>& key,
                                                               ArcPoint* tileSize, ArcPoint* tileSpacing,
                                                               ArcPoint* tileBorder = nullptr,
                                                               ArcRect*  region = nullptr);
    /// The packed nodes as LibGDX atlas text.
    std::string getLibGdxData() const;

    // batches, packed largest first
    /// Null, packing nothing, when the lists differ in length.
    ArcAtlas* addNodes(const std::vector<std::shared_ptr<dais::BitmapData>>& bitmaps,
                       const std::vector<std::string>&                       keys);
    ArcAtlas* createQueue();
    ArcAtlas* addToQueue(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key);
    ArcAtlas* generateFromQueue();
    /// Whether a queue is open: made or added to, and not packed since.
    bool hasQueue() const { return _tempStorage.has_value(); }
    void addFromAtlasObjects(std::vector<PendingAtlasEntry>& entries);
    /// Negative puts `first` before `second`: larger area first with rotation, else wider, then taller first.
    int bitmapSorter(const PendingAtlasEntry& first, const PendingAtlasEntry& second) const;

    // sizes
    int get_width() const;
    /// Grows the atlas (to a power of two in that mode) when larger and within the maximum; returns the value.
    int  set_width(int value);
    int  get_height() const;
    int  set_height(int value);
    int  get_minWidth() const { return _minWidth; }
    int  set_minWidth(int value);
    int  get_minHeight() const { return _minHeight; }
    int  set_minHeight(int value);
    int  get_maxWidth() const { return _maxWidth; }
    int  set_maxWidth(int value);
    int  get_maxHeight() const { return _maxHeight; }
    int  set_maxHeight(int value);
    bool get_powerOfTwo() const { return _powerOfTwo; }
    /// Switching on rounds the root up to powers of two; refused (false) when that passes the maximum.
    bool                                     set_powerOfTwo(bool value);
    bool                                     get_persist() const { return _persist; }
    bool                                     set_persist(bool value);
    const std::shared_ptr<dais::BitmapData>& get_bitmapData() const { return _bitmapData; }
    /// A new texture also becomes the atlas graphic's bitmap.
    std::shared_ptr<dais::BitmapData> set_bitmapData(std::shared_ptr<dais::BitmapData> value);

    // life cycle
    /// Starts again from an empty minimum-size root; name, sizes, flags and the queue stay.
    void clear();
    /// Listener of `ArcG::signals->preStateCreate` (the state is not read): destroys the atlas unless it persists
    /// with its graphic in use.
    void onClear(std::shared_ptr<ArcState> state = nullptr);
    /// Also stops listening to state switches.
    void onDestroy() override;
    ~ArcAtlas() override;

    std::shared_ptr<ArcNode>                        root;
    std::string                                     name;
    std::map<std::string, std::shared_ptr<ArcNode>> nodes;
    /// Transparent gap in pixels to the right of and below every packed bitmap.
    int  border = 1;
    bool allowRotation = false;

private:
    std::optional<std::vector<PendingAtlasEntry>> _tempStorage;

    void                     initRoot();
    std::shared_ptr<ArcNode> newNode(int x, int y, int width, int height);
    std::shared_ptr<ArcNode> tryInsert(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key);
    std::shared_ptr<ArcNode> findNodeToInsert(int insertWidth, int insertHeight) const;
    static bool              needToDivideHorizontally(const ArcNode& node, int insertWidth, int insertHeight);
    std::shared_ptr<ArcNode> divideNode(const std::shared_ptr<ArcNode>& node, int insertWidth, int insertHeight,
                                        bool divideHorizontally, const std::shared_ptr<dais::BitmapData>& bitmap = {},
                                        const std::optional<std::string>& key = {}, bool rotated = false);
    std::shared_ptr<ArcNode> insertFirstNodeInRoot(const std::shared_ptr<dais::BitmapData>& bitmap,
                                                   const std::string&                       key);
    std::shared_ptr<ArcNode> expand(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key);
    void        expandRoot(int newWidth, int newHeight, bool divideHorizontally, bool decideHowToDivide = false);
    void        wrapRoot();
    void        expandBitmapData();
    static void deleteSubtree(const std::shared_ptr<ArcNode>& node);

    std::shared_ptr<dais::BitmapData> _bitmapData;
    std::shared_ptr<ArcGraphic>       _graphic;
    bool                              _persist = false;
    /// Clears the atlas before each state is made; cut by destroy, or with an atlas dropped without it.
    lang::Connection _stateCreate;
    int              _minWidth = DEFAULT_MIN_SIZE;
    int              _minHeight = DEFAULT_MIN_SIZE;
    int              _maxWidth = DEFAULT_MAX_SIZE;
    int              _maxHeight = DEFAULT_MAX_SIZE;
    bool             _powerOfTwo = false;
};

}  // namespace arc
