// One window with one sprite, written against SFML as a start-up peer: it opens, draws frames until it is closed
// (the start-up probe closes it once a frame is on screen).
#include <SFML/Graphics.hpp>

int main() {
    sf::RenderWindow window(sf::VideoMode(832, 480), "peer", sf::Style::Titlebar | sf::Style::Close);
    window.setFramerateLimit(60);
    sf::Image image;
    image.create(16, 16, sf::Color(0x33, 0xAA, 0xFF));
    sf::Texture texture;
    texture.loadFromImage(image);
    sf::Sprite sprite(texture);
    sprite.setPosition(400, 224);
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) window.close();
        }
        window.clear(sf::Color(0x00, 0x34, 0x5E));
        window.draw(sprite);
        window.display();
    }
    return 0;
}
