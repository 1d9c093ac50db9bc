/*
 * Checks the rotations ArcMatrix adds to dais::Matrix, comparing all six values exactly. Quarter
 * and half turns only swap and negate values, so chains of them must return to the start without
 * rounding error.
 */
#include "arc/math/ArcMatrix.h"

#include <gtest/gtest.h>

using namespace arc;

namespace {

void expectMatrix(const ArcMatrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_EQ(m, dais::Matrix(a, b, c, d, tx, ty));
}

}  // namespace

TEST(ArcMatrix, DefaultsToTheIdentity) {
    expectMatrix(ArcMatrix(), 1, 0, 0, 1, 0, 0);
    expectMatrix(ArcMatrix(2), 2, 0, 0, 1, 0, 0);
}

// A positive quarter turn takes (1, 0) to (0, 1).
TEST(ArcMatrix, QuarterTurnOfTheIdentity) {
    ArcMatrix m;
    m.rotateByPositive90();
    expectMatrix(m, 0, 1, -1, 0, 0, 0);
    EXPECT_EQ(m.transformX(1, 0), 0);
    EXPECT_EQ(m.transformY(1, 0), 1);
}

TEST(ArcMatrix, TurnsComposeExactlyBackToTheStart) {
    const ArcMatrix start(1.5, -0.25, 0.75, 2, 5, -3);
    ArcMatrix       m = start;
    m.rotateByPositive90().rotateByPositive90().rotateByPositive90().rotateByPositive90();
    EXPECT_EQ(m, start);
    m.rotateBy180().rotateBy180();
    EXPECT_EQ(m, start);
    m.rotateByPositive90().rotateByNegative90();
    EXPECT_EQ(m, start);
}

// The translation turns as well: the negative quarter turn takes (x, y) to (y, -x), so (5, 0)
// becomes (0, -5).
TEST(ArcMatrix, RotationsAreAppliedAfterTheTranslation) {
    ArcMatrix m(1, 0, 0, 1, 5, 0);
    m.rotateByNegative90();
    expectMatrix(m, 0, -1, 1, 0, 0, -5);
}

// The arguments are cosine, then sine: (1, 0) is no turn and (0, 1) a positive quarter turn.
TEST(ArcMatrix, RotateWithTrigMatchesTheExactTurns) {
    const ArcMatrix start(1.5, -0.25, 0.75, 2, 5, -3);
    ArcMatrix       m = start, quarter = start;
    m.rotateWithTrig(1, 0);
    EXPECT_EQ(m, start);
    m.rotateWithTrig(0, 1);
    quarter.rotateByPositive90();
    EXPECT_EQ(m, quarter);
}

TEST(ArcMatrix, TransformOfTheIdentity) {
    ArcMatrix m;
    EXPECT_EQ(m.transformX(2, 3), 2);
    EXPECT_EQ(m.transformY(2, 3), 3);
}
