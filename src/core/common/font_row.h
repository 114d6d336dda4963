#pragma once
// A font as the drawing code describes it: face, height, average character
// width and weight.

namespace quelm {

struct FontRow {
    const char* face;
    // Negative: the pixel height of the characters. Positive: the height of
    // the whole character cell (ascent plus descent). Zero: a default size.
    int height;
    // Average character width in pixels; 0 keeps the face's natural width.
    int width;
    int weight; // 100 thin, 400 normal, 500 medium, 700 bold
    bool italic = false;
};

} // namespace quelm
