/*
 * Scales the fixed 96 DPI layout to another DPI, rounding each length the way MulDiv does.
 */
#include "app/window_layout.h"

#include <cstdint>

namespace dunra {

const ControlLayout& WindowLayout::Of(Control control) const { return controls[IndexOf(control)]; }

int ScaledLength(int length, int dpi) {
  // Half a pixel rounds away from zero, as the system's MulDiv does.
  const int64_t product = int64_t{length} * dpi;
  const int64_t half = kDefaultDpi / 2;
  // Integer division truncates toward zero, so half is added or subtracted first. For example, 13
  // at 144 DPI gives 1872; adding 48 gives 1920, and 1920 / 96 = 20, so 19.5 becomes 20.
  return int((product >= 0 ? product + half : product - half) / kDefaultDpi);
}

WindowLayout ScaledLayout(int dpi) {
  WindowLayout scaled = kWindowLayout;
  auto scale = [dpi](int length) { return ScaledLength(length, dpi); };
  scaled.client_width = scale(kWindowLayout.client_width);
  scaled.client_height = scale(kWindowLayout.client_height);
  scaled.form_font_pixels = scale(kWindowLayout.form_font_pixels);
  scaled.banner_font_pixels = scale(kWindowLayout.banner_font_pixels);
  scaled.icon_size = scale(kWindowLayout.icon_size);
  for (ControlLayout& entry : scaled.controls) {
    const Place& place = entry.place;
    const int left = scale(place.left);
    const int top = scale(place.top);
    // Width and height come from the scaled far edge minus the scaled near edge. At 144 DPI,
    // Button1's edges 8 and 81 become 12 and 122, so its width is 110.
    entry.place = {left, top, scale(place.left + place.width) - left,
                   scale(place.top + place.height) - top};
  }
  return scaled;
}

}  // namespace dunra
