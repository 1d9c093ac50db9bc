/*
 * Fills a camera's view with one colour by drawing a single-pixel frame stretched over it, so
 * changing the colour takes one pixel write and no new graphic.
 */
#include "arc/system/ArcBGSprite.h"

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"

namespace arc {

void ArcBGSprite::construct() {
    ArcSprite::construct(0, 0);
    // The unique key gives this sprite a graphic of its own; with a shared one, setPixel would
    // recolour every sprite using it.
    makeGraphic(1, 1, 0xFFFFFFFF, true, ArcG::bitmap->getUniqueKey(std::string("bg_graphic_")));
    scrollFactor->set(0, 0);
}

void ArcBGSprite::draw() {
    auto cameras = get_cameras();
    for (size_t i = 0; cameras && i < cameras->size(); ++i) {
        auto camera = (*cameras)[i];
        if (!camera->get_visible() || !camera->get_exists()) continue;
        ArcMatrix matrix;
        // The frame is 1 x 1, so the scale factors are the view's size itself: a 640 x 360 view
        // needs the scale (640, 360).
        matrix.scale(camera->viewWidth, camera->viewHeight);
        camera->drawPixels(get_frame(), nullptr, matrix, &get_colorTransform(), std::nullopt, false, nullptr);
    }
}

void ArcBGSprite::setPixel(uint32_t color) {
    if (auto graphic = get_graphic(); graphic && graphic->get_bitmap()) graphic->get_bitmap()->setPixel32(0, 0, color);
}

}  // namespace arc
