// The main window's layout, which both front-ends build from: client
// size, each control's place, caption and font, in creation order (which
// is also the tab order of the controls that take focus). Lengths are
// pixels at 96 DPI; ScaledLayout gives them at another DPI.
#ifndef DUNRA_APP_WINDOW_LAYOUT_H_
#define DUNRA_APP_WINDOW_LAYOUT_H_

#include <array>
#include <cstddef>

namespace dunra {

enum class Control { kImage1, kImage2, kButton1, kMemo1, kButton2, kButton3, kEdit1 };
inline constexpr std::size_t kControlCount = 7;
// A control's place in the layout's list and in a front-end's array of
// its controls.
constexpr std::size_t IndexOf(Control control) { return static_cast<std::size_t>(control); }
enum class ControlFont { kNone, kForm, kBanner };

struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Place&, const Place&) = default;
};

struct ControlLayout {
  Control control;
  Place place;
  const char* caption;  // null: none
  ControlFont font;
  bool takes_focus;
};

struct WindowLayout {
  int client_width;
  int client_height;
  int form_font_pixels;                               // normal weight
  int banner_font_pixels;                             // bold, fixed pitch
  int icon_size;                                      // the creature, square
  std::array<ControlLayout, kControlCount> controls;  // in the order of Control

  const ControlLayout& Of(Control control) const;
};

inline constexpr int kDefaultDpi = 96;

inline constexpr WindowLayout kWindowLayout{
    .client_width = 246,
    .client_height = 176,
    .form_font_pixels = 12,
    .banner_font_pixels = 13,
    .icon_size = 32,
    .controls = {{
        {Control::kImage1, {8, 144, 32, 32}, nullptr, ControlFont::kNone, false},
        // Its two rightmost, transparent columns are cut off.
        {Control::kImage2, {216, 144, 32, 32}, nullptr, ControlFont::kNone, false},
        {Control::kButton1, {8, 8, 73, 25}, "Compress", ControlFont::kForm, true},
        {Control::kMemo1, {8, 40, 233, 97}, nullptr, ControlFont::kForm, true},
        {Control::kButton2, {88, 8, 73, 25}, "Extract", ControlFont::kForm, true},
        {Control::kButton3, {168, 8, 73, 25}, "Exit", ControlFont::kForm, true},
        {Control::kEdit1, {48, 148, 158, 21}, "", ControlFont::kBanner, false},
    }},
};
static_assert(
    [] {
      for (std::size_t i = 0; i < kControlCount; ++i) {
        if (IndexOf(kWindowLayout.controls[i].control) != i) return false;
      }
      return true;
    }(),
    "the layout lists the controls in the order of Control");

// A 96 DPI length at `dpi`, rounded to the nearest pixel.
int ScaledLength(int length, int dpi);

// The layout at `dpi`. Edges are scaled, not sizes, so that controls
// which meet or line up at 96 DPI still do.
WindowLayout ScaledLayout(int dpi);

}  // namespace dunra

#endif  // DUNRA_APP_WINDOW_LAYOUT_H_
