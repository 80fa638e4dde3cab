/*
 * Pins the layout table and its scaling. The 96 DPI test fixes each place, the captions and the
 * focus order. The 144 DPI test fixes the rounded results. The last test checks that edges shared
 * at 96 DPI still coincide at several DPIs. ExpectPlaces also checks list order.
 */
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dunra {
namespace {

struct Expected {
  Control control;
  Place place;
};

// Asserts equal sizes first so the loop stays inside both lists, and prints the actual place on a
// mismatch.
void ExpectPlaces(const WindowLayout& layout, const std::vector<Expected>& places) {
  ASSERT_EQ(places.size(), layout.controls.size());
  for (size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layout.controls[i].control, places[i].control);
    const Place& place = layout.controls[i].place;
    EXPECT_EQ(place, places[i].place)
        << place.left << "," << place.top << " " << place.width << "x" << place.height;
  }
}

TEST(WindowLayout, IsTheFixedLayoutAt96Dpi) {
  const WindowLayout layout = ScaledLayout(96);
  EXPECT_EQ(layout.client_width, 246);
  EXPECT_EQ(layout.client_height, 176);
  EXPECT_EQ(layout.form_font_pixels, 12);
  EXPECT_EQ(layout.banner_font_pixels, 13);
  EXPECT_EQ(layout.icon_size, 32);
  ExpectPlaces(layout, {{Control::kImage1, {8, 144, 32, 32}},
                        {Control::kImage2, {216, 144, 32, 32}},
                        {Control::kButton1, {8, 8, 73, 25}},
                        {Control::kMemo1, {8, 40, 233, 97}},
                        {Control::kButton2, {88, 8, 73, 25}},
                        {Control::kButton3, {168, 8, 73, 25}},
                        {Control::kEdit1, {48, 148, 158, 21}}});

  std::vector<std::string> captions;
  std::vector<Control> tab_order;
  for (const ControlLayout& entry : layout.controls) {
    // The images have null captions and are skipped; Edit1's empty caption is kept, hence the
    // final "".
    if (entry.caption != nullptr) captions.push_back(entry.caption);
    // Memo1 sits between the buttons in the list, so it is second in tab order.
    if (entry.takes_focus) tab_order.push_back(entry.control);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Compress", "Extract", "Exit", ""}));
  EXPECT_EQ(tab_order, (std::vector<Control>{Control::kButton1, Control::kMemo1, Control::kButton2,
                                             Control::kButton3}));
  EXPECT_EQ(layout.Of(Control::kEdit1).font, ControlFont::kBanner);
  EXPECT_EQ(layout.Of(Control::kMemo1).font, ControlFont::kForm);
}

TEST(WindowLayout, ScalesEveryLengthAt144Dpi) {
  const WindowLayout layout = ScaledLayout(144);
  // 246 * 144 = 35424, and 35424 / 96 = 369 exactly.
  EXPECT_EQ(layout.client_width, 369);
  EXPECT_EQ(layout.client_height, 264);
  EXPECT_EQ(layout.form_font_pixels, 18);
  EXPECT_EQ(layout.banner_font_pixels, 20);  // 19.5 rounds up
  EXPECT_EQ(layout.icon_size, 48);
  // Half pixels round up on each edge: Button1 spans 12 to 122.
  ExpectPlaces(layout, {{Control::kImage1, {12, 216, 48, 48}},
                        {Control::kImage2, {324, 216, 48, 48}},
                        {Control::kButton1, {12, 12, 110, 38}},
                        {Control::kMemo1, {12, 60, 350, 146}},
                        {Control::kButton2, {132, 12, 110, 38}},
                        {Control::kButton3, {252, 12, 110, 38}},
                        {Control::kEdit1, {72, 222, 237, 32}}});
}

// Edges that meet at 96 DPI meet at every scale, whatever the rounding.
TEST(WindowLayout, AlignedEdgesStayAligned) {
  // Includes fractional factors such as 108 (1.125) and 168 (1.75), where rounding matters.
  for (int dpi : {96, 108, 120, 144, 168, 192, 240, 288}) {
    SCOPED_TRACE(dpi);
    const WindowLayout layout = ScaledLayout(dpi);
    const Place memo = layout.Of(Control::kMemo1).place;
    const Place button1 = layout.Of(Control::kButton1).place;
    const Place button3 = layout.Of(Control::kButton3).place;
    const Place image1 = layout.Of(Control::kImage1).place;
    EXPECT_EQ(memo.left, button1.left);
    // Both right edges are 241 at 96 DPI, and each is scaled as one edge.
    EXPECT_EQ(memo.left + memo.width, button3.left + button3.width);
    // Image1's bottom, 144 + 32, equals the client height 176.
    EXPECT_EQ(image1.top + image1.height, layout.client_height);
    // At 108 DPI image1 spans 9..45, a width of 36, matching scale(32) = 36.
    EXPECT_EQ(image1.width, layout.icon_size);
    // Button1 spans 8..81 and Button2 88..161; at 168 DPI they become 14..142 and 154..282, both
    // 128 wide.
    EXPECT_EQ(layout.Of(Control::kButton2).place.width, button1.width);
  }
}

}  // namespace
}  // namespace dunra
