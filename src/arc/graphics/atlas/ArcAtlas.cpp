/*
 * Packs many bitmaps into one texture by cutting a rectangle into a binary tree of nodes, and
 * grows the root when no free node is large enough. addNode picks the route: the first bitmap
 * sizes the root, later ones go into a free node or into a strip that expand adds. A successful
 * route ends in divideNode, which cuts the tree, draws the pixels and records the node under its
 * key. Growth keeps the old tree at the origin, so packed positions stay valid.
 */
#include "arc/graphics/atlas/ArcAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/atlas/ArcNode.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcBitmapDataUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/Num.h"

namespace arc {

using lang::num::toInt;

// The setters run while root is still null, so they store values without growing anything;
// initRoot comes after them because it reads the flag and the minimum sizes.
void ArcAtlas::construct(const std::string& name, bool powerOfTwo, int border, bool rotate, const ArcPoint* minSize,
                         const ArcPoint* maxSize) {
    this->name = name;
    set_powerOfTwo(powerOfTwo);
    this->border = border;
    double minX = minSize ? minSize->get_x() : DEFAULT_MIN_SIZE, minY = minSize ? minSize->get_y() : DEFAULT_MIN_SIZE;
    double maxX = maxSize ? maxSize->get_x() : DEFAULT_MAX_SIZE, maxY = maxSize ? maxSize->get_y() : DEFAULT_MAX_SIZE;
    set_minWidth(toInt(minX));
    set_minHeight(toInt(minY));
    set_maxWidth(maxX > minX ? toInt(maxX) : _minWidth);
    set_maxHeight(maxY > minY ? toInt(maxY) : _minHeight);
    allowRotation = rotate;
    initRoot();
    if (ArcG::signals) _stateCreate = ArcG::signals->preStateCreate->connect(this, &ArcAtlas::onClear);
}

ArcAtlas::~ArcAtlas() = default;

// packing

int ArcAtlas::getNextPowerOfTwo(double number) {
    int n = toInt(number);
    // A power of two has a single bit set, so 64 stays 64, while 100 goes through the loop to 128.
    // Zero and negative numbers give 1, and the loop stops at 1 << 30, as another shift would
    // overflow an int.
    if (n > 0 && (n & (n - 1)) == 0) return n;
    int result = 1;
    while (result < n && result < (1 << 30)) result <<= 1;
    return result;
}

std::shared_ptr<ArcNode> ArcAtlas::newNode(int x, int y, int width, int height) {
    return lang::make<ArcNode>(ArcRect::get(x, y, width, height), this);
}

void ArcAtlas::initRoot() {
    int width = _powerOfTwo ? getNextPowerOfTwo(_minWidth) : _minWidth;
    int height = _powerOfTwo ? getNextPowerOfTwo(_minHeight) : _minHeight;
    root = newNode(0, 0, width, height);
}

std::shared_ptr<ArcNode> ArcAtlas::addNode(const ArcGraphicSource& source, const std::optional<std::string>& key) {
    auto resolved = ArcGraphicSource::resolveKey(source, key);
    if (!resolved || !root) return nullptr;
    // Checked before the bitmap is resolved, so a key already packed costs no loading, and its
    // pixels are not compared with the new source.
    if (auto found = getNode(*resolved)) return found;
    auto bitmap = ArcGraphicSource::resolveBitmapData(source);
    if (!bitmap) return nullptr;
    // No left child means nothing has been packed; no right child means the space beside the
    // packed block is still to be made, which is the state expand needs.
    if (!root->left) return insertFirstNodeInRoot(bitmap, *resolved);
    if (!root->right) return expand(bitmap, *resolved);
    if (auto node = tryInsert(bitmap, *resolved)) return node;
    // No free node fits, so the whole tree becomes the left child of a new root of the same size,
    // whose right side is open for expand.
    wrapRoot();
    return expand(bitmap, *resolved);
}

std::shared_ptr<ArcNode> ArcAtlas::getNode(const std::string& key) const {
    auto found = nodes.find(key);
    return found != nodes.end() ? found->second : nullptr;
}

// Cuts so that the larger leftover stays in one piece. For 20 x 60 in a 100 x 100 node the
// leftovers are 80 and 40, so the cut is made beside the image and leaves 80 x 100 whole.
bool ArcAtlas::needToDivideHorizontally(const ArcNode& node, int insertWidth, int insertHeight) {
    return node.get_width() - insertWidth > node.get_height() - insertHeight;
}

// Cuts a w x h place out of the node's top-left corner. The node's left child is a strip holding
// the place (left) and the rest of the strip (right); the node's right child is what lies outside
// the strip. Cutting 20 x 60 from 100 x 100 horizontally gives a strip of 20 x 100, a rest of 20 x
// 40 and an outside of 80 x 100. Leftovers under one pixel stay null.
std::shared_ptr<ArcNode> ArcAtlas::divideNode(const std::shared_ptr<ArcNode>& node, int w, int h,
                                              bool divideHorizontally, const std::shared_ptr<dais::BitmapData>& bitmap,
                                              const std::optional<std::string>& key, bool rotated) {
    if (!node) return nullptr;
    int x = node->get_x(), y = node->get_y(), width = node->get_width(), height = node->get_height();
    std::shared_ptr<ArcNode> first, second, secondChild;
    if (divideHorizontally) {
        first = newNode(x, y, w, height);
        if (width - w >= 1) second = newNode(x + w, y, width - w, height);
        if (first->get_height() - h >= 1) {
            secondChild = newNode(first->get_x(), first->get_y() + h, w, first->get_height() - h);
        }
    } else {
        first = newNode(x, y, width, h);
        if (height - h >= 1) second = newNode(x, y + h, width, height - h);
        if (first->get_width() - w >= 1) {
            secondChild = newNode(first->get_x() + w, first->get_y(), first->get_width() - w, h);
        }
    }
    // Without a key the place is left unfilled; expandRoot and set_powerOfTwo then put the old
    // tree there.
    auto firstChild = lang::make<ArcNode>(ArcRect::get(first->get_x(), first->get_y(), w, h), this, key.has_value(),
                                          key.value_or(""), rotated);
    first->left = firstChild;
    first->right = secondChild;
    node->left = first;
    node->right = second;

    if (key && bitmap) {
        expandBitmapData();
        if (rotated) {
            dais::Matrix matrix;
            // A quarter turn about the origin puts the image at x from -height to 0, and adding
            // the height brings it back. A 30 x 10 bitmap for a node at (5, 0) then covers x 5 to
            // 15 and y 0 to 30.
            matrix.rotate(0.5 * std::numbers::pi);
            matrix.translate(bitmap->get_height() + firstChild->get_x(), firstChild->get_y());
            _bitmapData->draw(*bitmap, &matrix);
        } else {
            _bitmapData->copyPixels(*bitmap, bitmap->get_rect(), dais::Point(firstChild->get_x(), firstChild->get_y()));
        }
        addNodeToAtlasFrames(firstChild);
        nodes[*key] = firstChild;
    }
    return firstChild;
}

// Finds the smallest free node that takes the size. A child that cannot hold it is skipped with
// its whole subtree, since descendants lie inside it; where both children could, the right one
// waits on the stack. The strict comparison lets the first of equal nodes win.
std::shared_ptr<ArcNode> ArcAtlas::findNodeToInsert(int insertWidth, int insertHeight) const {
    std::shared_ptr<ArcNode>              best;
    int                                   bestArea = lang::num::addWrap(lang::num::mulWrap(_maxWidth, _maxHeight), 1);
    std::vector<std::shared_ptr<ArcNode>> stack;
    std::shared_ptr<ArcNode>              current = root;
    while (current) {
        if (current->get_isEmpty() && current->canPlace(insertWidth, insertHeight)) {
            int area = lang::num::mulWrap(current->get_width(), current->get_height());
            if (area < bestArea) {
                best = current;
                bestArea = area;
            }
        }
        bool rightFits = current->right && current->right->canPlace(insertWidth, insertHeight);
        bool leftFits = current->left && current->left->canPlace(insertWidth, insertHeight);
        if (rightFits && leftFits) {
            stack.push_back(current->right);
            current = current->left;
        } else if (leftFits) {
            current = current->left;
        } else if (rightFits) {
            current = current->right;
        } else if (!stack.empty()) {
            current = stack.back();
            stack.pop_back();
        } else {
            current = nullptr;
        }
    }
    return best;
}

std::shared_ptr<ArcNode> ArcAtlas::tryInsert(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key) {
    int  w = bitmap->get_width() + border, h = bitmap->get_height() + border;
    auto node = findNodeToInsert(w, h);
    bool rotate = false;
    if (allowRotation) {
        auto turned = findNodeToInsert(h, w);
        auto area = [](const ArcNode& n) { return lang::num::mulWrap(n.get_width(), n.get_height()); };
        // Turning is chosen when the upright search finds no place or a larger one; on equal areas
        // the image stays upright. w and h are swapped so that the cut matches the turned image.
        if (turned && (!node || area(*node) > area(*turned))) {
            node = turned;
            rotate = true;
            std::swap(w, h);
        }
    }
    if (!node) return nullptr;
    return divideNode(node, w, h, needToDivideHorizontally(*node, w, h), bitmap, key, rotate);
}

std::shared_ptr<ArcNode> ArcAtlas::insertFirstNodeInRoot(const std::shared_ptr<dais::BitmapData>& bitmap,
                                                         const std::string&                       key) {
    if (root->left) return nullptr;
    int w = bitmap->get_width() + border, h = bitmap->get_height() + border;
    int width = _powerOfTwo ? getNextPowerOfTwo(w) : w;
    int height = _powerOfTwo ? getNextPowerOfTwo(h) : h;
    width = std::max(width, _minWidth);
    height = std::max(height, _minHeight);
    // Rounded again because the minimum need not be a power of two: a bitmap 50 wide becomes 64, a
    // minimum of 100 raises it to 100, and this makes it 128.
    if (_powerOfTwo) {
        width = getNextPowerOfTwo(width);
        height = getNextPowerOfTwo(height);
    }
    // A limit of 0 or below counts as none here. The check comes before the root is resized, so a
    // refused bitmap leaves the atlas as it was.
    if ((_maxWidth > 0 && width > _maxWidth) || (_maxHeight > 0 && height > _maxHeight)) return nullptr;
    root->set_width(width);
    root->set_height(height);
    return divideNode(root, w, h, needToDivideHorizontally(*root, w, h), bitmap, key);
}

// Compares growth to the right and at the bottom, upright and turned, and takes the smallest
// resulting atlas within the limits, or gives null when none fits. For a 100 x 100 root and a 40 x
// 20 bitmap without border or rounding, right costs 14000 and bottom 12000; with rotation, right
// turned costs 12000 too. The tie goes to the right, giving 120 x 100.
std::shared_ptr<ArcNode> ArcAtlas::expand(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key) {
    if (root->right) return nullptr;
    int w = bitmap->get_width() + border, h = bitmap->get_height() + border;
    int W = root->get_width(), H = root->get_height();
    struct Option {
        int  width, height;
        bool fits = false;
        int  area() const { return lang::num::mulWrap(width, height); }
    };
    Option right{W + w, std::max(H, h)}, bottom{std::max(W, w), H + h};
    Option rightTurned = right, bottomTurned = bottom;
    if (allowRotation) {
        rightTurned = {W + h, std::max(H, w)};
        bottomTurned = {std::max(W, h), H + w};
    }
    auto fits = [&](Option& option) {
        if (_powerOfTwo) {
            option.width = getNextPowerOfTwo(option.width);
            option.height = getNextPowerOfTwo(option.height);
        }
        option.fits = (_maxWidth <= 0 || option.width <= _maxWidth) && (_maxHeight <= 0 || option.height <= _maxHeight);
    };
    for (Option* option : {&right, &bottom, &rightTurned, &bottomTurned}) fits(*option);
    rightTurned.fits = rightTurned.fits && allowRotation;
    bottomTurned.fits = bottomTurned.fits && allowRotation;
    if (!right.fits && !bottom.fits && !rightTurned.fits && !bottomTurned.fits) return nullptr;

    int  rightArea = right.area(), bottomArea = bottom.area();
    bool turnRight = rightTurned.fits && (!right.fits || rightArea > rightTurned.area());
    if (turnRight) {
        right = rightTurned;
        rightArea = rightTurned.area();
    }
    bool turnBottom = bottomTurned.fits && (!bottom.fits || bottomArea > bottomTurned.area());
    if (turnBottom) {
        bottom = bottomTurned;
        bottomArea = bottomTurned.area();
    }
    // Makes the side that does not fit lose the comparison below; at least one side fits at this
    // point.
    if (!right.fits) {
        rightArea = bottomArea + 1;
    } else if (!bottom.fits) {
        bottomArea = rightArea + 1;
    }

    bool toBottom = bottomArea < rightArea;
    bool turn = toBottom ? turnBottom : turnRight;
    int  iw = turn ? bitmap->get_height() + border : w;
    int  ih = turn ? bitmap->get_width() + border : h;
    // Grows first to the unrounded size, so that root->right is a strip exactly as wide (right) or
    // as tall (bottom) as the image. Rounding up to a power of two waits until the image is
    // placed.
    if (toBottom) {
        expandRoot(std::max(W, iw), H + ih, false);
    } else {
        expandRoot(W + iw, std::max(H, ih), true);
    }
    auto          node = divideNode(root->right, iw, ih, true, bitmap, key, turn);
    const Option& chosen = toBottom ? bottom : right;
    expandRoot(chosen.width, chosen.height, false, true);
    return node;
}

// Grows the root by putting the old tree, unmoved, inside a larger one. Neither new size may be
// below the current one, as the old tree would not fit.
void ArcAtlas::expandRoot(int newWidth, int newHeight, bool divideHorizontally, bool decideHowToDivide) {
    int oldWidth = root->get_width(), oldHeight = root->get_height();
    if (!(oldWidth < newWidth || newHeight > oldHeight)) return;
    auto old = root;
    root = newNode(0, 0, newWidth, newHeight);
    if (decideHowToDivide) divideHorizontally = needToDivideHorizontally(*root, oldWidth, oldHeight);
    divideNode(root, oldWidth, oldHeight, divideHorizontally);
    // divideNode made an unfilled node where the old tree belongs; it is destroyed and the old
    // root takes its link.
    ArcDestroyUtil::destroy(root->left->left);
    root->left->left = old;
}

void ArcAtlas::wrapRoot() {
    auto old = root;
    root = newNode(0, 0, old->get_width(), old->get_height());
    root->left = old;
}

void ArcAtlas::expandBitmapData() {
    int width = root->get_width(), height = root->get_height();
    if (_bitmapData && _bitmapData->get_width() == width && _bitmapData->get_height() == height) return;
    auto texture = lang::make<dais::BitmapData>(width, height, true, 0u);
    if (_bitmapData) texture->copyPixels(*_bitmapData, _bitmapData->get_rect(), dais::Point(0, 0));
    set_bitmapData(ArcDestroyUtil::dispose(_bitmapData));
    set_bitmapData(texture);
}

void ArcAtlas::deleteSubtree(const std::shared_ptr<ArcNode>& node) {
    if (!node) return;
    // Children go first, because they are reached through the node's own links.
    deleteSubtree(node->left);
    deleteSubtree(node->right);
    node->destroy();
}

// frames and export

std::shared_ptr<ArcGraphic> ArcAtlas::get_graphic() {
    if (_graphic) return _graphic;
    // Before the first bitmap is packed there is no texture to wrap.
    if (!_bitmapData) return nullptr;
    _graphic = ArcG::bitmap->add(_bitmapData, false, name);
    if (_graphic) _graphic->persist = _persist;
    return _graphic;
}

std::shared_ptr<ArcAtlasFrames> ArcAtlas::getAtlasFrames() {
    auto graphic = get_graphic();
    if (!graphic) return nullptr;
    auto frames = graphic->get_atlasFrames();
    if (!frames) frames = lang::make<ArcAtlasFrames>(graphic);
    // Catches up with nodes packed before the collection existed; nodes whose key it already has
    // are skipped.
    for (const auto& [key, node] : nodes) addNodeToAtlasFrames(node);
    return frames;
}

void ArcAtlas::addNodeToAtlasFrames(const std::shared_ptr<ArcNode>& node) {
    if (!_graphic || !node) return;
    auto frames = _graphic->get_atlasFrames();
    if (!frames || !node->filled || frames->framesHash.count(node->key) != 0) return;
    // The node includes the border, the frame does not. The source size is that of the upright
    // image: a 30 x 10 bitmap turned fills 10 x 30, so the sides are swapped back to 30 x 10 and
    // the frame gets the angle -90.
    int w = node->get_width() - border, h = node->get_height() - border;
    frames->addAtlasFrame(ArcRect::get(node->get_x(), node->get_y(), w, h),
                          node->rotated ? ArcPoint::get(h, w) : ArcPoint::get(w, h), ArcPoint::get(0, 0), node->key,
                          node->rotated ? -90 : 0);
}

std::shared_ptr<ArcTileFrames> ArcAtlas::addNodeWithSpacesAndBorders(const ArcGraphicSource&           source,
                                                                     const std::optional<std::string>& key,
                                                                     ArcPoint* tileSize, ArcPoint* tileSpacing,
                                                                     ArcPoint* tileBorder, ArcRect* region) {
    auto resolved = ArcGraphicSource::resolveKey(source, key);
    if (!resolved) return nullptr;
    // Built from the tile size as passed in, so it has to come before the size is enlarged below.
    std::string nodeKey =
        ArcG::bitmap->getKeyWithSpacesAndBorders(*resolved, tileSize, tileSpacing, tileBorder, region);
    auto node = getNode(nodeKey);
    if (!node) {
        auto bitmap = ArcGraphicSource::resolveBitmapData(source);
        if (!bitmap) return nullptr;
        auto sheet = ArcBitmapDataUtil::addSpacesAndBorders(bitmap, tileSize, tileSpacing, tileBorder, region);
        node = addNode(sheet, nodeKey);
        if (!node) return nullptr;
    }
    if (tileBorder != nullptr) {
        // The border becomes part of the tile: 16 with a border of 1 gives 18. The caller's own
        // point is changed, and tileSize must not be null when tileBorder is given.
        tileSize->set_x(tileSize->get_x() + 2 * tileBorder->get_x());
        tileSize->set_y(tileSize->get_y() + 2 * tileBorder->get_y());
    }
    return node->getTileFrames(tileSize, tileSpacing, tileBorder);
}

std::string ArcAtlas::getLibGdxData() const {
    std::string text = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& [key, node] : nodes) {
        int         a = node->rotated ? node->get_height() : node->get_width();
        int         b = node->rotated ? node->get_width() : node->get_height();
        std::string size = lang::num::formatInt(a) + ", " + lang::num::formatInt(b) + "\n";
        text += node->key + "\n";
        text += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
        text += "  xy: " + lang::num::formatInt(node->get_x()) + ", " + lang::num::formatInt(node->get_y()) + "\n";
        text += "size: " + size + "orig: " + size;
        text += "  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

// batches

ArcAtlas* ArcAtlas::addNodes(const std::vector<std::shared_ptr<dais::BitmapData>>& bitmaps,
                             const std::vector<std::string>&                       keys) {
    if (bitmaps.size() != keys.size()) return nullptr;
    _tempStorage.emplace();
    for (size_t i = 0; i < bitmaps.size(); ++i) _tempStorage->push_back({bitmaps[i], keys[i]});
    return generateFromQueue();
}

ArcAtlas* ArcAtlas::createQueue() {
    _tempStorage.emplace();
    return this;
}

ArcAtlas* ArcAtlas::addToQueue(const std::shared_ptr<dais::BitmapData>& bitmap, const std::string& key) {
    if (!_tempStorage) _tempStorage.emplace();
    _tempStorage->push_back({bitmap, key});
    return this;
}

ArcAtlas* ArcAtlas::generateFromQueue() {
    if (_tempStorage) {
        auto entries = std::move(*_tempStorage);
        addFromAtlasObjects(entries);
    }
    return this;
}

void ArcAtlas::addFromAtlasObjects(std::vector<PendingAtlasEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [this](const auto& first, const auto& second) { return bitmapSorter(first, second) < 0; });
    // A bitmap that finds no room is left out without notice, since the null from addNode is
    // ignored; getNode tells whether a key was packed.
    for (const auto& entry : entries) addNode(entry.bmd, entry.keyStr);
    _tempStorage.reset();
}

int ArcAtlas::bitmapSorter(const PendingAtlasEntry& first, const PendingAtlasEntry& second) const {
    int firstWidth = first.bmd->get_width(), firstHeight = first.bmd->get_height();
    int secondWidth = second.bmd->get_width(), secondHeight = second.bmd->get_height();
    // A negative result puts the first entry ahead. With rotation the area decides, so 64 x 16 and
    // 32 x 32 tie and keep their queue order; without it the width does, and 64 x 16 goes first.
    if (allowRotation) return secondWidth * secondHeight - firstWidth * firstHeight;
    if (firstWidth != secondWidth) return secondWidth - firstWidth;
    return secondHeight - firstHeight;
}

// sizes

int ArcAtlas::get_width() const {
    return root ? root->get_width() : 0;
}
int ArcAtlas::get_height() const {
    return root ? root->get_height() : 0;
}

// Grows only. With powerOfTwo 300 becomes 512, and a result above _maxWidth leaves the atlas as it
// is, so the returned number need not be the atlas's width.
int ArcAtlas::set_width(int value) {
    if (value <= get_width()) return value;
    if (_powerOfTwo) value = getNextPowerOfTwo(value);
    if (value <= _maxWidth && root && root->get_width() < value) {
        expandRoot(value, root->get_height(), needToDivideHorizontally(*root, root->get_width(), root->get_height()));
    }
    return value;
}

int ArcAtlas::set_height(int value) {
    if (value <= get_height()) return value;
    if (_powerOfTwo) value = getNextPowerOfTwo(value);
    if (value <= _maxHeight && root && root->get_height() < value) {
        expandRoot(root->get_width(), value, needToDivideHorizontally(*root, root->get_width(), root->get_height()));
    }
    return value;
}

int ArcAtlas::set_minWidth(int value) {
    if (value <= _maxWidth) {
        _minWidth = value;
        if (get_width() < value) set_width(value);
    }
    return _minWidth;
}

int ArcAtlas::set_minHeight(int value) {
    if (value <= _maxHeight) {
        _minHeight = value;
        if (get_height() < value) set_height(value);
    }
    return _minHeight;
}

int ArcAtlas::set_maxWidth(int value) {
    // The maximum may not fall below the minimum or below the width already in use; a refused
    // value leaves the old one, which is returned.
    if (value >= _minWidth && (!root || value >= get_width())) _maxWidth = value;
    return _maxWidth;
}

int ArcAtlas::set_maxHeight(int value) {
    if (value >= _minHeight && (!root || value >= get_height())) _maxHeight = value;
    return _maxHeight;
}

// Turning it on for an existing root rounds the size up, so 100 x 60 becomes 128 x 64. If that
// breaks a limit, false is returned and the flag stays off.
bool ArcAtlas::set_powerOfTwo(bool value) {
    if (!value || _powerOfTwo || !root) {
        _powerOfTwo = value;
        return value;
    }
    int width = root->get_width(), height = root->get_height();
    int pw = getNextPowerOfTwo(width), ph = getNextPowerOfTwo(height);
    if (pw != width || ph != height) {
        if ((_maxWidth > 0 && pw > _maxWidth) || (_maxHeight > 0 && ph > _maxHeight)) return false;
        auto old = root;
        root = newNode(0, 0, pw, ph);
        if (old->left) {
            divideNode(root, width, height, needToDivideHorizontally(*root, width, height));
            ArcDestroyUtil::destroy(root->left->left);
            root->left->left = old;
        } else {
            deleteSubtree(old);
        }
    }
    _powerOfTwo = true;
    return value;
}

bool ArcAtlas::set_persist(bool value) {
    if (_graphic) _graphic->persist = value;
    _persist = value;
    return value;
}

std::shared_ptr<dais::BitmapData> ArcAtlas::set_bitmapData(std::shared_ptr<dais::BitmapData> value) {
    // Null is not passed on, because ArcGraphic refuses a null bitmap.
    if (value && _graphic) _graphic->set_bitmap(value);
    _bitmapData = value;
    return value;
}

// life cycle

void ArcAtlas::clear() {
    // Empties the atlas for reuse: a new root of the minimum size, no texture until the next
    // bitmap is packed, and the graphic filed under the atlas name destroyed even when it is
    // persist.
    deleteSubtree(root);
    initRoot();
    ArcG::bitmap->removeByKey(name);
    set_bitmapData(nullptr);
    nodes.clear();
    _graphic = nullptr;
}

void ArcAtlas::onClear(std::shared_ptr<ArcState>) {
    // A persist atlas survives the state change while its graphic has users or has not been made
    // yet.
    if (!_persist || (_graphic && _graphic->get_useCount() <= 0)) destroy();
}

void ArcAtlas::onDestroy() {
    _tempStorage.reset();
    deleteSubtree(root);
    root = nullptr;
    if (ArcG::bitmap) ArcG::bitmap->removeByKey(name);
    set_bitmapData(nullptr);
    nodes.clear();
    _graphic = nullptr;
    // Ends the connection made in construct, so the signal no longer calls onClear on a destroyed
    // atlas.
    _stateCreate.disconnect();
}

}  // namespace arc
