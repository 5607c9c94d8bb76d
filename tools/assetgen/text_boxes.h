#pragma once
// The boxes the pictures carry under the texts the game writes on them. The
// pictures are drawn from these, and the data tests check that the game's
// texts fit inside them.
namespace zv::assetgen {

struct TextBox {
  double x, y, w, h;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
};

// The risk ladder's time plate, in the ladder picture's own pixels
// (181 x 807; the game draws it at 60 %). The game writes the time at the
// picture's very top, so the plate hangs from the top edge without a rim there.
inline constexpr TextBox kLadderTimePlate = {2, 0, 177, 23};

// The HUD box for the level, the date and the time, on the background.
inline constexpr TextBox kHudLevelBox = {1143, 579, 120, 70};

// The paytable's groups (their pays are written to the right of the symbols).
inline constexpr TextBox kPayLowSymbols = {222, 296, 540, 92};
inline constexpr TextBox kPayMiddleSymbols = {530, 392, 540, 88};
inline constexpr TextBox kPayTopSymbols = {440, 486, 410, 100};
inline constexpr TextBox kPayScatter = {838, 210, 300, 104};

// The planet of the title picture (400 x 200): its centre and radius. The
// game writes "Zorvane" over the picture; the planet sits low on the right,
// clear of the lettering and its outline, and rises out of the bottom edge.
struct Disc {
  double cx, cy, r;
};
inline constexpr Disc kTitlePlanet = {340, 174, 50};

}  // namespace zv::assetgen
