#pragma once

#include "dais/display/BitmapFilter.h"

namespace dais {

/// Blurs the filtered object's picture: each pass averages over a box `blurX` pixels wide and `blurY` high (plus
/// one pixel shared half with the neighbours on each side, so 1 already softens), `quality` passes (0 to 15)
/// in a row approaching a Gaussian.
class BlurFilter : public BitmapFilter {
public:
    static constexpr const char* CLASS_NAME = "dais.filters.BlurFilter";

    double blurX = 4;
    double blurY = 4;
    int    quality = 1;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 4, double y = 4, int passes = 1) {
        blurX = x;
        blurY = y;
        quality = passes;
    }
};

}  // namespace dais
