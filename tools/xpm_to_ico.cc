// Build tool: turns a 32x32 XPM drawing of at most 16 colours (and "None"
// for transparent pixels) into a .ico for the resource script: the drawing
// itself as a 16-colour image, and 32-bit images at the sizes of other
// DPIs, for the system to pick from, and a 256-pixel PNG image.
//   xpm_to_ico DRAWING.xpm ICON.ico
#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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
  std::istringstream(strings[0]) >> drawing.width >> drawing.height >> colours >> chars_per_pixel;
  if (drawing.width != 32 || drawing.height != 32 || chars_per_pixel != 1 ||
      strings.size() != size_t(1 + colours + drawing.height)) {
    throw std::runtime_error("not a 32x32 XPM with one character a pixel");
  }
  std::map<char, int> index_of;
  for (int i = 0; i < colours; ++i) {
    const std::string& line = strings[1 + i];
    const size_t c = line.find(" c ", 1);
    if (line.empty() || c == std::string::npos) throw std::runtime_error("bad colour: " + line);
    const std::string value = line.substr(c + 3);
    if (value == "None") {
      index_of[line[0]] = -1;
    } else if (value.size() == 7 && value[0] == '#') {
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

void PutHeader(std::string& image, int size, int bits, uint32_t data_size, int colours) {
  Put32(image, 40);
  Put32(image, uint32_t(size));
  Put32(image, uint32_t(size * 2));  // the colour bitmap and the mask
  Put16(image, 1);                   // planes
  Put16(image, uint16_t(bits));
  Put32(image, 0);  // no compression
  Put32(image, data_size);
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, uint32_t(colours));
  Put32(image, 0);
}

// The 1-bit transparency mask, bottom-up.
std::string Mask(int size, const std::vector<bool>& transparent) {
  const int stride = ((size + 31) / 32) * 4;
  std::string mask;
  for (int y = size - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < size; ++x) {
      if (transparent[y * size + x]) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    }
    mask += row;
  }
  return mask;
}

// The drawing as it is: a 4-bit colour bitmap and the mask, both
// bottom-up, behind a BITMAPINFOHEADER whose height counts both.
std::string PalettedImage(const Drawing& drawing) {
  const int size = drawing.width;
  const int colour_stride = ((size * 4 + 31) / 32) * 4;
  const int mask_stride = ((size + 31) / 32) * 4;
  std::string image;
  PutHeader(image, size, 4, uint32_t((colour_stride + mask_stride) * size), 16);
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = i < int(drawing.palette.size()) ? drawing.palette[i] : 0;
    image += char(rgb & 0xFF);
    image += char((rgb >> 8) & 0xFF);
    image += char((rgb >> 16) & 0xFF);
    image += char(0);
  }
  std::vector<bool> transparent;
  for (int y = size - 1; y >= 0; --y) {
    std::string row(colour_stride, '\0');
    for (int x = 0; x < size; ++x) {
      const int index = drawing.pixels[y * size + x];
      const int nibble = index < 0 ? 0 : index;
      row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
    }
    image += row;
  }
  for (int index : drawing.pixels) transparent.push_back(index < 0);
  return image + Mask(size, transparent);
}

// The drawing at `size` pixels: blown up by whole pixels to a common
// multiple of both sizes, so that its hard edges survive, then averaged
// down by equal blocks. Sizes that are a multiple of the drawing's come out
// as plain pixel copies.
// One pixel of the drawing at `size` pixels, as BGRA; x and y from the
// top left.
std::array<uint8_t, 4> ScaledPixel(const Drawing& drawing, int size, int x, int y) {
  const int source = drawing.width;
  const int common = std::lcm(source, size);
  const int blow_up = common / source;
  const int block = common / size;
  uint64_t red = 0, green = 0, blue = 0, alpha = 0;
  for (int by = 0; by < block; ++by) {
    for (int bx = 0; bx < block; ++bx) {
      const int sx = (x * block + bx) / blow_up;
      const int sy = (y * block + by) / blow_up;
      const int index = drawing.pixels[sy * source + sx];
      if (index < 0) continue;
      const uint32_t rgb = drawing.palette[index];
      red += (rgb >> 16) & 0xFF;
      green += (rgb >> 8) & 0xFF;
      blue += rgb & 0xFF;
      alpha += 255;
    }
  }
  const uint64_t opaque = alpha / 255;  // opaque pixels in the block
  const uint64_t area = uint64_t(block) * block;
  if (opaque == 0) return {0, 0, 0, 0};
  // Colour over the opaque part only: no dark fringe from transparency.
  return {uint8_t((blue + opaque / 2) / opaque), uint8_t((green + opaque / 2) / opaque),
          uint8_t((red + opaque / 2) / opaque), uint8_t((alpha + area / 2) / area)};
}

std::string ScaledImage(const Drawing& drawing, int size) {
  std::string pixels;  // BGRA, bottom-up
  std::vector<bool> transparent(size_t(size) * size);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const std::array<uint8_t, 4> pixel = ScaledPixel(drawing, size, x, y);
      pixels.append(reinterpret_cast<const char*>(pixel.data()), 4);
      transparent[size_t(y) * size + x] = pixel[3] == 0;
    }
  }
  const std::string mask = Mask(size, transparent);
  std::string image;
  PutHeader(image, size, 32, uint32_t(pixels.size() + mask.size()), 0);
  return image + pixels + mask;
}

void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  const std::string typed = type + data;
  PutBig32(png, uint32_t(data.size()));
  png += typed;
  PutBig32(png,
           uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// The drawing at `size` pixels as a PNG: what an icon holds at 256
// pixels, where an uncompressed bitmap would take 256 KiB.
std::string PngImage(const Drawing& drawing, int size) {
  std::string raw;  // each row behind its filter byte (none), RGBA
  for (int y = 0; y < size; ++y) {
    raw += char(0);
    for (int x = 0; x < size; ++x) {
      const std::array<uint8_t, 4> bgra = ScaledPixel(drawing, size, x, y);
      raw += char(bgra[2]);
      raw += char(bgra[1]);
      raw += char(bgra[0]);
      raw += char(bgra[3]);
    }
  }
  uLongf packed_size = compressBound(uLong(raw.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the PNG image");
  }
  packed.resize(packed_size);
  std::string header;
  PutBig32(header, uint32_t(size));
  PutBig32(header, uint32_t(size));
  header += char(8);               // bits per channel
  header += char(6);               // RGBA
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

// 16 and 32 pixels at 100% to 200% of 96 DPI.
constexpr int kScaledSizes[] = {16, 20, 24, 40, 48, 64};
// Explorer's large and extra-large views.
constexpr int kPngSize = 256;

std::string IconFile(const Drawing& drawing) {
  struct Entry {
    int size;
    int colours;
    int bits;
    std::string image;
  };
  std::vector<Entry> entries{{drawing.width, 16, 4, PalettedImage(drawing)}};
  for (int size : kScaledSizes) entries.push_back({size, 0, 32, ScaledImage(drawing, size)});
  entries.push_back({kPngSize, 0, 32, PngImage(drawing, kPngSize)});
  std::string file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, uint16_t(entries.size()));
  uint32_t offset = uint32_t(6 + 16 * entries.size());
  for (const Entry& entry : entries) {
    file += char(entry.size & 0xFF);  // 256 is written as 0
    file += char(entry.size & 0xFF);
    file += char(entry.colours);
    file += char(0);
    Put16(file, 1);
    Put16(file, uint16_t(entry.bits));
    Put32(file, uint32_t(entry.image.size()));
    Put32(file, offset);
    offset += uint32_t(entry.image.size());
  }
  for (const Entry& entry : entries) file += entry.image;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!out.flush()) throw std::runtime_error("cannot write " + std::string(argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "xpm_to_ico: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
