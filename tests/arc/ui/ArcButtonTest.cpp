/*
 * Checks a button that carries a text label: how the label is made, styled, placed and faded, and
 * what destroying the button releases. Pointer input goes through the button fixture, and a frame
 * then turns it into a status, which picks the label's offset and alpha. The last test renders the
 * three statuses through its own camera and compares window pixels with the blended colours.
 */
#include "arc/ui/ArcButton.h"

#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "arc/ArcCamera.h"
#include "arc/math/ArcPoint.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "dais/text/TextField.h"
#include "support/PngFile.h"

namespace arc::test {
namespace {

using ArcButtonTest = ButtonFixture;

// Shared by labels made in the constructor and by set_text, so both ways must give the same look.
void expectLabelLook(ArcText& label) {
    EXPECT_EQ(label.get_size(), 8);
    EXPECT_EQ(label.textField->get_defaultTextFormat().color, 0x333333u);
    EXPECT_EQ(label.get_alignment(), "center");
    EXPECT_EQ(label.get_fieldWidth(), 80);
    EXPECT_EQ(label.get_font(), "Nokia Cellphone FC Small");
}

TEST_F(ArcButtonTest, TheLabelSitsOneLeftAndThreeDownAndOneLowerWhenPressed) {
    auto b = button<ArcButton>(0, 0, std::string("OK"));
    auto label = b->get_label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(b->get_text(), "OK");
    EXPECT_EQ(label->get_x(), -1);
    EXPECT_EQ(label->get_y(), 3);
    expectLabelLook(*label);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.8);
    EXPECT_FALSE(label->isMarked());
    // The default font is a pixel font too: its glyphs are drawn without antialiasing.
    int ink = 0;
    // The bitmap may hold only transparent pixels and the opaque text colour; a blended shade
    // would mean antialiasing.
    for (uint32_t pixel : label->get_graphic()->get_bitmap()->pixels()) {
        EXPECT_TRUE(pixel == 0 || pixel == 0xFF333333u) << std::hex << pixel;
        ink += pixel != 0;
    }
    // Keeps the loop above from passing on an empty bitmap.
    EXPECT_GT(ink, 10);

    moveTo(5, 5);
    down();
    frame();
    ASSERT_EQ(b->get_status(), ArcButton::PRESSED);
    // The value does not change, but setting it places the label again, and only then does the
    // pressed offset of 3 + 1 = 4 show.
    b->set_y(0);
    EXPECT_EQ(label->get_x(), -1);
    EXPECT_EQ(label->get_y(), 4);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5);
}

TEST_F(ArcButtonTest, TextMakesTheLabelWhenThereIsNoneAndOtherwiseOnlyChangesIt) {
    auto b = button<ArcButton>(20, 30);
    EXPECT_EQ(b->get_label(), nullptr);
    EXPECT_EQ(b->get_text(), std::nullopt);
    // No text and no label: the call must not create one.
    b->set_text(std::nullopt);
    EXPECT_EQ(b->get_label(), nullptr);

    b->set_text(std::string("Play"));
    auto label = b->get_label();
    ASSERT_NE(label, nullptr);
    expectLabelLook(*label);
    // The button's position plus the normal offset: 20 - 1 and 30 + 3.
    EXPECT_EQ(label->get_x(), 19);
    EXPECT_EQ(label->get_y(), 33);

    // A size changed by hand must survive the next set_text, which replaces the text and does not
    // style the label again.
    label->set_size(16);
    b->set_text(std::string("Quit"));
    EXPECT_EQ(b->get_label(), label);
    EXPECT_EQ(label->get_text(), "Quit");
    EXPECT_EQ(label->get_size(), 16);
    EXPECT_EQ(label->get_alignment(), "center");
}

TEST_F(ArcButtonTest, TheLabelIsAsWideAsTheButtonsFrames) {
    auto b = button<ArcButton>(0, 0, std::string("Wide"));
    // A 120 x 60 sheet cut into 120 x 20 frames gives three frames, and the label takes the frame
    // width.
    b->loadGraphic(lang::make<dais::BitmapData>(120, 60, true, 0xFF808080), true, 120, 20);
    EXPECT_EQ(b->get_label()->get_fieldWidth(), 120);
    EXPECT_EQ(b->get_label()->get_width(), 120);
    EXPECT_EQ(b->get_numFrames(), 3);
}

TEST_F(ArcButtonTest, LabelAlphaStartsAtTheNormalEntryAndMultipliesLater) {
    auto b = button<ArcButton>(0, 0, std::string("OK"));
    EXPECT_DOUBLE_EQ(b->get_label()->get_alpha(), 0.8);
    b->set_alpha(0.5);
    // The button's alpha times the normal entry: 0.5 * 0.8.
    EXPECT_DOUBLE_EQ(b->get_label()->get_alpha(), 0.4);
}

TEST_F(ArcButtonTest, DestroyReleasesTheLabelAndTheOffsets) {
    auto      b = button<ArcButton>(0, 0, std::string("OK"));
    auto      label = b->get_label();
    // Kept as a plain pointer to ask, after destroy, whether the point went back to the pool.
    ArcPoint* offset = b->labelOffsets[0];
    b->destroy();
    EXPECT_EQ(b->get_label(), nullptr);
    EXPECT_EQ(label->textField, nullptr);
    EXPECT_TRUE(b->labelOffsets.empty());
    EXPECT_TRUE(offset->isInPool());
    EXPECT_EQ(b->onUp, nullptr);
    up();  // no longer listening
    b->destroy();
}

/// A 104 x 60 camera at zoom 2 in the fixture's window.
TEST_F(ArcButtonTest, TheThreeStatusesShowTheirFacesUnderTheLabel) {
    const uint32_t background = 0xFF204060;
    // 104 x 60 game pixels at zoom 2 cover 208 x 120 window pixels.
    auto           view = lang::make<ArcCamera>(0, 0, 104, 60, 2);
    view->bgColor = background;
    ArcG::camera = view;
    // Held here for the test, as the camera front end holds its own list.
    auto cameras = std::make_shared<ArcCameraList>(ArcCameraList{view});
    ArcCamera::set_defaultCameras(cameras);
    stage->addChild(view->flashSprite);
    auto b = button<ArcButton>(10, 20, std::string("OK"));
    auto show = [&](const char* name) {
        // Leftovers of the previous status are cleared first. The background is then filled before
        // the button is drawn and the camera rendered, so each picture holds one status only.
        view->clearDrawStack();
        view->canvas->get_graphics()->clear();
        view->fill(background & 0xFFFFFF, false, 1);
        b->draw();
        view->render();
        view->drawFX();
        auto pixels = window.frame();
        EXPECT_TRUE(::test::saveRender(std::string("arc-button-") + name, window.width, window.height, pixels));
        return pixels;
    };
    // Window pixel of a game pixel; one game pixel is 2 x 2.
    auto at = [&](const std::vector<uint32_t>& pixels, int gx, int gy) { return window.at(pixels, 2 * gx, 2 * gy); };
    // The label's ink: its darkest pixel inside the face.
    auto ink = [&](const std::vector<uint32_t>& pixels) {
        uint32_t darkest = 0xFFFFFFFF;
        // The scanned area stays two pixels inside the 80 x 20 face at (10, 20), so the black
        // outline is not taken for ink.
        for (int gy = 22; gy < 38; ++gy) {
            for (int gx = 12; gx < 88; ++gx) {
                uint32_t p = at(pixels, gx, gy);
                // The face and the text are greys, so comparing the blue byte is enough.
                if ((p & 0xFF) < (darkest & 0xFF)) darkest = p;
            }
        }
        return darkest;
    };
    struct Look {
        const char* name;
        uint32_t    face;
        double      labelAlpha;
    };
    // The index is the status value, which the loop below relies on.
    const Look looks[] = {{"normal", 0xFFC0C0C0, 0.8}, {"highlight", 0xFFD3D3D3, 1.0}, {"pressed", 0xFFA1A1A1, 0.5}};

    // normal: the pointer elsewhere; highlight: over it; pressed: the left button down over it.
    for (int status = 0; status < 3; ++status) {
        // The pointer stays where it is for the next round, in which only the button goes down.
        if (status == 1) moveTo(2 * 50, 2 * 30);  // the pointer in window pixels
        if (status == 2) down();
        frame();
        ASSERT_EQ(b->get_status(), status);
        auto pixels = show(looks[status].name);
        EXPECT_EQ(at(pixels, 10, 20), background) << looks[status].name;   // the transparent corner
        EXPECT_EQ(at(pixels, 11, 20), 0xFF000000u) << looks[status].name;  // the outline
        EXPECT_EQ(at(pixels, 14, 36), looks[status].face) << looks[status].name;
        // 0x333333 over the face at the status's label alpha.
        uint32_t face = looks[status].face & 0xFF,
                 expected = static_cast<uint32_t>(0x33 * looks[status].labelAlpha +
                                                  face * (1 - looks[status].labelAlpha) + 0.5);
        // For the normal status 51 * 0.8 + 192 * 0.2 = 79.2 gives 79; for the pressed one 51 * 0.5
        // + 161 * 0.5 gives 106.
        EXPECT_NEAR(int(ink(pixels) & 0xFF), int(expected), 2) << looks[status].name;
    }
    // The camera's sprite leaves the stage before the camera is destroyed.
    stage->removeChild(view->flashSprite);
    b->destroy();
    view->destroy();
}

}  // namespace
}  // namespace arc::test
