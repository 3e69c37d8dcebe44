// SFML 2.5: `sprite` draws one sf::Sprite per sprite, `vertices` fills one
// sf::VertexArray of quads per frame and draws it once. Text is sf::Text, a line each.
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include "scene.h"

using namespace peers;

// Opens a window, prepares either text lines or textured sprites, then redraws the scene until the
// meter is done and prints the median frame time. Sprite positions live in the shared Sprite list,
// which Step advances; each frame copies them into SFML's sprites or into the quad vertices. The
// font and texture must outlive the objects that refer to them.
int main(int argc, char** argv) {
  SceneSpec spec;
  double seconds;
  Args(argc, argv, spec, seconds);
  const bool vertices = argc > 3 && !std::strcmp(argv[3], "vertices");
  sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "SFML", sf::Style::Titlebar | sf::Style::Close);
  window.setVerticalSyncEnabled(false);
  window.setPosition({0, 0});  // all of it on the screen, as the others
  // The window's constructor has made its OpenGL context current, which glGetString needs.
  const std::string renderer = std::string("OpenGL (") +
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";

  sf::Texture texture;
  sf::Font font;
  std::vector<sf::Text> texts;
  std::vector<sf::Sprite> drawn;
  std::vector<Sprite> sprites;
  sf::VertexArray quads(sf::Quads);
  if (spec.text) {
    if (!font.loadFromFile(kFontFile)) Fail("sf::Font::loadFromFile", kFontFile);
    for (int i = 0; i < kTextLines; ++i) {
      // sf::Text keeps a pointer to the font, not a copy, so the font is loaded first and declared
      // before the texts.
      texts.emplace_back(TextLine(i), font, kFontEmPixels);
      texts.back().setFillColor(sf::Color::White);
    }
  } else {
    std::vector<uint8_t> rgba = DiscRgba();
    sf::Image image;
    image.create(kSide, kSide, rgba.data());
    if (!texture.loadFromImage(image)) Fail("sf::Texture::loadFromImage", "");
    texture.setSmooth(true);
    sprites = MakeSprites(spec);
    // Each sprite takes its texture rectangle from the texture's size at this point, so the image
    // must already be loaded.
    drawn.assign(sprites.size(), sf::Sprite(texture));
    // The origin is in unscaled texture pixels, (16, 16), and becomes the point that is placed,
    // scaled and turned about.
    for (sf::Sprite& d : drawn) d.setOrigin(kSide / 2.0f, kSide / 2.0f);
    quads.resize(sprites.size() * 4);
    for (size_t i = 0; i < sprites.size(); ++i) {
      // SFML's texture coordinates are in pixels here, not 0 to 1. They never change, so the loop
      // rewrites only positions and colours.
      quads[i * 4 + 0].texCoords = {0, 0};
      quads[i * 4 + 1].texCoords = {kSide, 0};
      quads[i * 4 + 2].texCoords = {kSide, kSide};
      quads[i * 4 + 3].texCoords = {0, kSide};
    }
  }

  Meter meter(seconds);
  while (meter.Tick()) {
    sf::Event e;
    while (window.pollEvent(e)) {
    }
    window.clear(sf::Color(0, 0, 64));
    if (spec.text) {
      const int f = meter.Frame();
      for (int l = 0; l < kTextLines; ++l) {
        sf::Text& t = texts[static_cast<size_t>(l)];
        t.setPosition(static_cast<float>(TextX(f)), static_cast<float>(TextY(l, f)));
        window.draw(t);
      }
    } else {
      Step(sprites);
      for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const sf::Color c(static_cast<sf::Uint8>(s.colour >> 16), static_cast<sf::Uint8>(s.colour >> 8),
                          static_cast<sf::Uint8>(s.colour), static_cast<sf::Uint8>(s.colour >> 24));
        if (vertices) {
          float xs[4], ys[4];
          Corners(s, xs, ys);
          for (int k = 0; k < 4; ++k) {
            // Sprite i owns vertices 4i to 4i + 3, so sprite 2 fills 8 to 11, in the corner order
            // used for the texture coordinates.
            quads[i * 4 + static_cast<size_t>(k)].position = {xs[k], ys[k]};
            quads[i * 4 + static_cast<size_t>(k)].color = c;
          }
        } else {
          sf::Sprite& d = drawn[i];
          const float half = Side(s) / 2;
          // With the origin at the centre, the position is the centre too: x = 50.9 at scale 0.75
          // gives 50 + 12 = 62.
          d.setPosition(static_cast<float>(Px(s.x)) + half, static_cast<float>(Px(s.y)) + half);
          d.setScale(s.scale, s.scale);
          d.setRotation(s.angle);
          d.setColor(c);
          window.draw(d);
        }
      }
      // A vertex array holds no texture of its own, so it is passed with the draw call.
      if (vertices) window.draw(quads, &texture);
    }
    window.display();
  }
  meter.Report(renderer);
  return 0;
}
