// Turns an 8 x 16 bitmap font in X11's PCF format (uncompressed) into the C++ table of the
// window's glyphs: glyph_font_tool FONT.pcf OUT.cpp
//
// Each code page 437 code takes the font's glyph for its Unicode code point. The shades, boxes
// and blocks (0xB0-0xDF) are left empty here: box_glyphs.cpp draws them so that they join.
// A font that lacks one of the glyphs is refused, naming the codes it lacks.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "host/pixels/glyph_font.h"

namespace {

using gormelax::pixels::kGlyphHeight;
using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

// Table types and format bits of the PCF files bdftopcf writes.
constexpr std::uint32_t kAccelerators = 1 << 1, kMetrics = 1 << 2, kBitmaps = 1 << 3,
                        kEncodings = 1 << 5, kBdfAccelerators = 1 << 8;
constexpr std::uint32_t kMsbByteFirst = 1 << 2, kMsbBitFirst = 1 << 3, kCompressedMetrics = 0x100;

struct Metrics {
  int left = 0, right = 0, ascent = 0, descent = 0;
};

// One table of the file: its format word, then numbers in the byte order it names.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::size_t at) : bytes_(bytes), at_(at) {
    format_ = Little32();
  }
  std::uint32_t format() const { return format_; }
  std::uint32_t U32() { return (format_ & kMsbByteFirst) ? Big(4) : Little32(); }
  int I32() { return static_cast<std::int32_t>(U32()); }
  int I16() {
    const std::uint32_t v = (format_ & kMsbByteFirst) ? Big(2) : Little(2);
    return static_cast<std::int16_t>(v);
  }
  int U8() { return Byte(at_++); }
  std::size_t at() const { return at_; }
  void Skip(std::size_t n) { at_ += n; }

 private:
  int Byte(std::size_t i) const {
    if (i >= bytes_.size()) throw std::runtime_error("the font file is cut short");
    return bytes_[i];
  }
  std::uint32_t Little32() { return Little(4); }
  std::uint32_t Little(int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | static_cast<std::uint32_t>(Byte(at_ + k));
    at_ += n;
    return v;
  }
  std::uint32_t Big(int n) {
    std::uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | static_cast<std::uint32_t>(Byte(at_ + k));
    at_ += n;
    return v;
  }

  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
  std::uint32_t format_ = 0;
};

class PcfFont {
 public:
  explicit PcfFont(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    Reader header(bytes_, 0);
    if (header.format() != 0x70636601) throw std::runtime_error("not a PCF font");
    const int tables = static_cast<int>(header.U32());
    for (int i = 0; i < tables; ++i) {
      const std::uint32_t type = header.U32();
      header.U32();  // format, repeated at the table
      header.U32();  // size
      const std::uint32_t offset = header.U32();
      offsets_.push_back({type, offset});
    }
    ReadAscent();
    ReadMetrics();
    ReadBitmaps();
    ReadEncodings();
  }

  // The glyph for a code point in an 8 x 16 cell; nothing when the font has none.
  std::optional<GlyphRows> Glyph(char32_t code_point) const {
    const int b1 = static_cast<int>(code_point >> 8), b2 = static_cast<int>(code_point & 0xFF);
    if (code_point > 0xFFFF || b1 < min_b1_ || b1 > max_b1_ || b2 < min_b2_ || b2 > max_b2_) {
      return std::nullopt;
    }
    const std::size_t slot =
        static_cast<std::size_t>((b1 - min_b1_) * (max_b2_ - min_b2_ + 1) + (b2 - min_b2_));
    const int index = index_of_[slot];
    if (index == 0xFFFF || index < 0 || index >= static_cast<int>(metrics_.size())) {
      return std::nullopt;
    }
    return Rows(index);
  }

 private:
  std::size_t Offset(std::uint32_t type) const {
    for (const auto& [t, offset] : offsets_) {
      if (t == type) return offset;
    }
    throw std::runtime_error("the font lacks a table it needs");
  }
  bool Has(std::uint32_t type) const {
    for (const auto& entry : offsets_) {
      if (entry.first == type) return true;
    }
    return false;
  }

  void ReadAscent() {
    Reader r(bytes_, Offset(Has(kBdfAccelerators) ? kBdfAccelerators : kAccelerators));
    r.Skip(8);  // flags and padding
    ascent_ = r.I32();
    if (ascent_ + r.I32() != kGlyphHeight) throw std::runtime_error("the font is not 16 high");
  }

  void ReadMetrics() {
    Reader r(bytes_, Offset(kMetrics));
    const bool compressed = (r.format() & kCompressedMetrics) != 0;
    const int count = compressed ? r.I16() : r.I32();
    for (int i = 0; i < count; ++i) {
      Metrics m;
      if (compressed) {
        m.left = r.U8() - 0x80;
        m.right = r.U8() - 0x80;
        r.U8();  // advance width
        m.ascent = r.U8() - 0x80;
        m.descent = r.U8() - 0x80;
      } else {
        m.left = r.I16();
        m.right = r.I16();
        r.I16();
        m.ascent = r.I16();
        m.descent = r.I16();
        r.I16();  // attributes
      }
      metrics_.push_back(m);
    }
  }

  void ReadBitmaps() {
    Reader r(bytes_, Offset(kBitmaps));
    bitmap_format_ = r.format();
    const int count = r.I32();
    for (int i = 0; i < count; ++i) bitmap_offsets_.push_back(r.U32());
    r.Skip(16);  // the data's size for each padding
    bitmap_data_ = r.at();
    if (((bitmap_format_ >> 4) & 3) != 0 &&
        ((bitmap_format_ & kMsbByteFirst) != 0) != ((bitmap_format_ & kMsbBitFirst) != 0)) {
      throw std::runtime_error("the font's bitmaps are stored in an order this tool cannot read");
    }
  }

  void ReadEncodings() {
    Reader r(bytes_, Offset(kEncodings));
    min_b2_ = r.I16();
    max_b2_ = r.I16();
    min_b1_ = r.I16();
    max_b1_ = r.I16();
    r.I16();  // default character
    const int slots = (max_b2_ - min_b2_ + 1) * (max_b1_ - min_b1_ + 1);
    for (int i = 0; i < slots; ++i) index_of_.push_back(r.I16() & 0xFFFF);
  }

  GlyphRows Rows(int index) const {
    const Metrics& m = metrics_[static_cast<std::size_t>(index)];
    const int pad = 1 << (bitmap_format_ & 3);
    const int row_bytes = ((m.right - m.left + 7) / 8 + pad - 1) / pad * pad;
    const std::size_t start = bitmap_data_ + bitmap_offsets_[static_cast<std::size_t>(index)];
    GlyphRows rows{};
    for (int y = 0; y < m.ascent + m.descent; ++y) {
      const int cell_row = ascent_ - m.ascent + y;
      for (int x = 0; x < m.right - m.left; ++x) {
        const std::size_t at = start + static_cast<std::size_t>(y * row_bytes + x / 8);
        if (at >= bytes_.size()) throw std::runtime_error("the font file is cut short");
        const int bit = (bitmap_format_ & kMsbBitFirst) ? 7 - x % 8 : x % 8;
        const int cell_column = m.left + x;
        if (((bytes_[at] >> bit) & 1) == 0) continue;
        if (cell_row < 0 || cell_row >= kGlyphHeight || cell_column < 0 || cell_column >= 8) {
          throw std::runtime_error("a glyph of the font does not fit 8 x 16");
        }
        rows[static_cast<std::size_t>(cell_row)] |= static_cast<std::uint8_t>(0x80 >> cell_column);
      }
    }
    return rows;
  }

  std::vector<std::uint8_t> bytes_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> offsets_;
  int ascent_ = 0;
  std::vector<Metrics> metrics_;
  std::uint32_t bitmap_format_ = 0;
  std::vector<std::uint32_t> bitmap_offsets_;
  std::size_t bitmap_data_ = 0;
  int min_b1_ = 0, max_b1_ = -1, min_b2_ = 0, max_b2_ = -1;
  std::vector<int> index_of_;
};

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The code page 437 codes whose glyph comes from the font.
bool FromFont(int code) {
  return code != 0x00 && code != 0x20 && code != 0xFF && (code < 0xB0 || code > 0xDF);
}

std::string TableSource(const PcfFont& font) {
  std::string out =
      "// Written by glyph_font_tool from an X11 bitmap font at build time; do not edit.\n"
      "#include \"host/pixels/glyph_font.h\"\n\n"
      "namespace gormelax::pixels {\n\n"
      "const std::uint8_t kFontGlyphs[256][kGlyphHeight] = {\n";
  std::string lacking;
  char line[160];
  for (int code = 0; code < 256; ++code) {
    const char32_t code_point = gormelax::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    std::optional<GlyphRows> rows;
    if (FromFont(code)) rows = font.Glyph(code_point);
    if (FromFont(code) && !rows) {
      std::snprintf(line, sizeof line, " 0x%02X (U+%04X)", code, static_cast<unsigned>(code_point));
      lacking += line;
    }
    const GlyphRows r = rows.value_or(GlyphRows{});
    std::snprintf(
        line, sizeof line,
        "    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d},  // %02X\n", r[0],
        r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14],
        r[15], code);
    out += line;
  }
  if (!lacking.empty()) throw std::runtime_error("the font has no glyph for" + lacking);
  return out + "};\n\n}  // namespace gormelax::pixels\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyph_font_tool FONT.pcf OUT.cpp\n");
    return 2;
  }
  try {
    const PcfFont font(ReadFile(argv[1]));
    const std::string source = TableSource(font);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glyph_font_tool: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
