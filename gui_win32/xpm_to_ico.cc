// Build tool: turns a 32x32 XPM drawing of at most 16 colours (and "None"
// for transparent pixels) into a 16-colour .ico for the resource script.
//   xpm_to_ico DRAWING.xpm ICON.ico
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What ReadXpm produces and IconFile consumes: pixels row by row from the top, width times height
// entries, each an index into palette or -1.
struct Drawing {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<int> pixels;        // palette index, -1 transparent
};

// The quoted strings of the file, in order.
std::vector<std::string> QuotedStrings(const std::string& text) {
  std::vector<std::string> strings;
  size_t at = 0;
  // Each quote is paired with the next one, so everything between two quotes is one string; a
  // final quote left without a partner is an error.
  while ((at = text.find('"', at)) != std::string::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) throw std::runtime_error("unclosed string");
    strings.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return strings;
}

Drawing ReadXpm(const std::string& text) {
  const std::vector<std::string> strings = QuotedStrings(text);
  if (strings.empty()) throw std::runtime_error("no XPM values");
  Drawing drawing;
  int colours = 0, chars_per_pixel = 0;
  // The first string is the header; fields after the fourth are ignored, and a header that fails
  // to parse leaves zeros, which the check below rejects.
  std::istringstream(strings[0]) >> drawing.width >> drawing.height >> colours >>
      chars_per_pixel;
  // The count must be exact: two colours need 1 + 2 + 32 = 35 strings, so any other quoted text in
  // the file makes it fail.
  if (drawing.width != 32 || drawing.height != 32 || chars_per_pixel != 1 ||
      strings.size() != size_t(1 + colours + drawing.height)) {
    throw std::runtime_error("not a 32x32 XPM with one character a pixel");
  }
  std::map<char, int> index_of;
  for (int i = 0; i < colours; ++i) {
    const std::string& line = strings[1 + i];
    // The key is the line's first character, and " c " is searched from index 1 so a space can be
    // a key: in "  c None" it is found at 1, leaving "None".
    const size_t c = line.find(" c ", 1);
    if (line.empty() || c == std::string::npos) throw std::runtime_error("bad colour: " + line);
    const std::string value = line.substr(c + 3);
    if (value == "None") {
      index_of[line[0]] = -1;
    } else if (value.size() == 7 && value[0] == '#') {
      // Only visible colours take palette slots, in order of appearance, so "None" uses none of
      // the 16.
      index_of[line[0]] = int(drawing.palette.size());
      drawing.palette.push_back(uint32_t(std::stoul(value.substr(1), nullptr, 16)));
    } else {
      throw std::runtime_error("colour not #RRGGBB or None: " + line);
    }
  }
  if (drawing.palette.size() > 16) throw std::runtime_error("more than 16 colours");
  for (int y = 0; y < drawing.height; ++y) {
    const std::string& row = strings[1 + colours + y];
    if (int(row.size()) != drawing.width) throw std::runtime_error("short row");
    for (char pixel : row) {
      const auto found = index_of.find(pixel);
      if (found == index_of.end()) throw std::runtime_error("unknown pixel character");
      drawing.pixels.push_back(found->second);
    }
  }
  return drawing;
}

void Put16(std::string& out, uint16_t value) {
  out += char(value & 0xFF);
  out += char(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}

// One image: a 4-bit colour bitmap and the 1-bit transparency mask, both
// bottom-up, behind a BITMAPINFOHEADER whose height counts both.
std::string IconFile(const Drawing& drawing) {
  // Rows are padded to whole 32-bit words: 32 pixels at 4 bits make 16 bytes, and the 32 mask bits
  // make 4 bytes.
  const int colour_stride = ((drawing.width * 4 + 31) / 32) * 4;
  const int mask_stride = ((drawing.width + 31) / 32) * 4;
  std::string image;
  Put32(image, 40);
  Put32(image, uint32_t(drawing.width));
  // The height counts the colour bitmap and the mask together, so 32 becomes 64.
  Put32(image, uint32_t(drawing.height * 2));
  Put16(image, 1);  // planes
  Put16(image, 4);  // bits a pixel
  Put32(image, 0);  // no compression
  // Image size without header and palette: (16 + 4) * 32 = 640 bytes.
  Put32(image, uint32_t((colour_stride + mask_stride) * drawing.height));
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, 16);  // colours used
  Put32(image, 0);
  for (int i = 0; i < 16; ++i) {
    // Unused slots are black; each entry is written blue, green, red, then a zero byte.
    const uint32_t rgb = i < int(drawing.palette.size()) ? drawing.palette[i] : 0;
    image += char(rgb & 0xFF);
    image += char((rgb >> 8) & 0xFF);
    image += char((rgb >> 16) & 0xFF);
    image += char(0);
  }
  // Rows are written bottom-up, so the drawing's last row comes first.
  for (int y = drawing.height - 1; y >= 0; --y) {
    std::string row(colour_stride, '\0');
    for (int x = 0; x < drawing.width; ++x) {
      const int index = drawing.pixels[y * drawing.width + x];
      // Transparent pixels take index 0 in the colour bitmap, and the mask hides them; an even x
      // fills the high nibble.
      const int nibble = index < 0 ? 0 : index;
      row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
    }
    image += row;
  }
  for (int y = drawing.height - 1; y >= 0; --y) {
    std::string row(mask_stride, '\0');
    for (int x = 0; x < drawing.width; ++x) {
      if (drawing.pixels[y * drawing.width + x] < 0) {
        // A set bit marks a transparent pixel; the leftmost pixel of each byte is its top bit.
        row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    image += row;
  }
  std::string file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, 1);  // one image
  // The directory entry: width, height, colour count, a reserved zero, planes, bits per pixel, the
  // image size and its offset.
  file += char(drawing.width);
  file += char(drawing.height);
  file += char(16);
  file += char(0);
  Put16(file, 1);
  Put16(file, 4);
  Put32(file, uint32_t(image.size()));
  // The image starts after the 6-byte file header and the single 16-byte directory entry.
  Put32(file, 6 + 16);
  return file + image;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 for wrong usage, 1 for any failure to read, parse or write.
  if (argc != 3) {
    std::cerr << "usage: xpm_to_ico DRAWING.xpm ICON.ico\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string icon = IconFile(ReadXpm(text.str()));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(icon.data(), std::streamsize(icon.size()));
    // The stream keeps its failure state, so this one check covers a failed open, a failed write
    // and a failed flush.
    if (!out.flush()) throw std::runtime_error("cannot write " + std::string(argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "xpm_to_ico: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
