// Draws smooth-edged shapes (circles, hearts, stars, rotated rectangles) into an RGBA picture on the CPU, for
// the video player's drawn animations. Coordinates are pixels from the bottom-left corner; row 0 is the
// bottom row, as textures store it. Shapes blend over what is there.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

class PixelCanvas {
public:
    // Draws into `pixels`, resized to width × height.
    PixelCanvas(int width, int height, std::vector<Color32>& pixels);

    int width() const { return w; }
    int height() const { return h; }

    void Clear(Color32 color = Color32(0, 0, 0, 0));
    void FillCircle(Vector2 center, float radius, Color color);
    // A heart `size` pixels from its centre to each side, point down.
    void FillHeart(Vector2 center, float size, Color color);
    // A five-pointed star, its first point `degrees` anticlockwise from straight up.
    void FillStar(Vector2 center, float outerRadius, float innerRadius, float degrees, Color color);
    // A rectangle of `size` pixels turned `degrees` anticlockwise about its centre.
    void FillRect(Vector2 center, Vector2 size, float degrees, Color color);

private:
    template <class Inside>
    void Fill(Vector2 min, Vector2 max, Color color, Inside inside);
    void Blend(int x, int y, Color color, float coverage);

    int w, h;
    std::vector<Color32>& pixels;
};

}  // namespace engine
