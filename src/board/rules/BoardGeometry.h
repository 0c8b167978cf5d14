#pragma once
// Where the cells of a board stand in world units. Neighbouring tiles overlap: the cell pitch is
// 90 % of the tile's width and 92 % of its height. The board is centred on x = 0 and its
// vertical centre lies a quarter pitch below y = 0. Border points (row -1 or rows, column -1 or
// cols) stand one pitch beyond the outermost cells, which is where a path through the border
// is drawn.
namespace pawpath {

struct BoardGeometry {
    static constexpr float kPitchShareX = 0.9f;   // of the tile's width
    static constexpr float kPitchShareY = 0.92f;  // of the tile's height

    float pitchX = 0.0f;  // distance between neighbouring columns
    float pitchY = 0.0f;  // distance between neighbouring rows
    float depth = 0.0f;   // scaled tile depth
    int rows = 0;
    int cols = 0;

    // tileW, tileH, tileD: the rendered size of the tile template at scale 1.
    static BoardGeometry ForTile(float tileW, float tileH, float tileD, float tileScale, int rows,
                                 int cols);

    float CellX(int col) const { return (pitchX * 0.5f - pitchX * (cols * 0.5f)) + pitchX * col; }
    float CellY(int row) const { return (pitchY * (rows * 0.5f) + pitchY * -0.75f) - pitchY * row; }
    // The lower edge of the last row's tiles (their depth edge included).
    float BottomEdge() const { return CellY(rows - 1) - pitchY / kPitchShareY / 2; }
};

}  // namespace pawpath
