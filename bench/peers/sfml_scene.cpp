// The speed benchmark's scene written against SFML, as a measuring peer: N moving 16 x 16 sprites at zoom 2 in an
// 832 x 480 window, wrapping round the 416 x 240 world. A frame is the update, the draw, the display and
// `glFinish`. Two ways of drawing: one draw call per sprite ("sprites") or one vertex array ("array").
//
//   peer_sfml_scene N sprites|array [frames]
//
// Prints "sfml <mode> <N> <ms per frame>" after 60 untimed frames.
#include <GL/gl.h>

#include <SFML/Graphics.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int SETTLE_FRAMES = 60;

struct Mover {
    float x, y, vx, vy;
};

void wrap(Mover& m) {
    if (m.x < -16) m.x = 416;
    if (m.x > 416) m.x = -16;
    if (m.y < -16) m.y = 240;
    if (m.y > 240) m.y = -16;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s N sprites|array [frames]\n", argv[0]);
        return 2;
    }
    const int         count = std::atoi(argv[1]);
    const std::string mode = argv[2];
    const int         frames = argc > 3 ? std::atoi(argv[3]) : 300;
    const bool        array = mode == "array";

    sf::RenderWindow window(sf::VideoMode(832, 480), "peer", sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(false);
    window.setView(sf::View(sf::FloatRect(0, 0, 416, 240)));

    sf::Image image;
    image.create(16, 16, sf::Color(0x33, 0xAA, 0xFF));
    sf::Texture texture;
    texture.loadFromImage(image);

    std::mt19937                          random(1);
    std::uniform_real_distribution<float> px(0, 400), py(0, 224), v(-60, 60);
    std::vector<Mover>                    movers(count);
    for (auto& m : movers) m = {px(random), py(random), v(random), v(random)};
    std::vector<sf::Sprite> sprites(array ? 0 : count, sf::Sprite(texture));
    sf::VertexArray         quads(sf::Quads, array ? count * 4 : 0);

    const float elapsed = 1.0f / 60;
    auto        frame = [&] {
        for (int i = 0; i < count; ++i) {
            Mover& m = movers[i];
            m.x += m.vx * elapsed;
            m.y += m.vy * elapsed;
            wrap(m);
            if (array) {
                sf::Vertex* q = &quads[i * 4];
                q[0] = sf::Vertex({m.x, m.y}, {0, 0});
                q[1] = sf::Vertex({m.x + 16, m.y}, {16, 0});
                q[2] = sf::Vertex({m.x + 16, m.y + 16}, {16, 16});
                q[3] = sf::Vertex({m.x, m.y + 16}, {0, 16});
            } else {
                sprites[i].setPosition(m.x, m.y);
            }
        }
        window.clear(sf::Color::Black);
        if (array) {
            window.draw(quads, sf::RenderStates(&texture));
        } else {
            for (const auto& sprite : sprites) window.draw(sprite);
        }
        window.display();
        glFinish();
    };

    for (int i = 0; i < SETTLE_FRAMES; ++i) frame();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("sfml %s %d %.4f\n", mode.c_str(), count, ms);
    return 0;
}
