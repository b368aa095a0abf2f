/*
 * Turns the bytes of a text file into UTF-8, choosing the source encoding by the byte-order mark.
 * The mark itself is dropped; a UTF-8 body is copied as it is, and a wider one is read unit by
 * unit, joined into code points and re-encoded. Bytes without a known mark are returned unchanged,
 * with no check that they are valid UTF-8.
 */
#include "framework/io/text_decoding.h"

#include <array>
#include <cstdint>

namespace vesk::framework::io {

namespace {

struct Encoding {
  std::string_view mark;
  int unitBytes;  // 1, 2 or 4
  bool bigEndian;
};

using namespace std::string_view_literals;

// UTF-32 LE comes before UTF-16 LE: its mark starts with the UTF-16 LE one.
const std::array<Encoding, 5> kMarkedEncodings{{
    {"\xEF\xBB\xBF"sv, 1, false},
    {"\xFF\xFE\x00\x00"sv, 4, false},
    {"\x00\x00\xFE\xFF"sv, 4, true},
    {"\xFF\xFE"sv, 2, false},
    {"\xFE\xFF"sv, 2, true},
}};

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code) {
  // Surrogates and values above U+10FFFF have no valid UTF-8 form.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  auto put = [&](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  const auto c = static_cast<std::uint32_t>(code);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: its top four bits are 2, the middle six 0x02, the last six 0x2C.
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::uint32_t ReadUnit(std::string_view bytes, std::size_t at, const Encoding& encoding) {
  std::uint32_t unit = 0;
  for (int i = 0; i < encoding.unitBytes; ++i) {
    // Picks the most significant byte first in either order: little-endian AC 20 is read from
    // index 1 down and gives 0x20AC.
    const int index = encoding.bigEndian ? i : encoding.unitBytes - 1 - i;
    unit = (unit << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
  }
  return unit;
}

// UTF-16 or UTF-32 units to UTF-8; a lone surrogate or a cut-off last unit becomes U+FFFD.
std::string WideToUtf8(std::string_view bytes, const Encoding& encoding) {
  const auto unitBytes = static_cast<std::size_t>(encoding.unitBytes);
  std::string out;
  std::size_t at = 0;
  for (; at + unitBytes <= bytes.size(); at += unitBytes) {
    const std::uint32_t unit = ReadUnit(bytes, at, encoding);
    const bool highSurrogate = encoding.unitBytes == 2 && unit >= 0xD800 && unit <= 0xDBFF;
    if (highSurrogate && at + 2 * unitBytes <= bytes.size()) {
      const std::uint32_t low = ReadUnit(bytes, at + unitBytes, encoding);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For the pair D83D DE00, 0x3D << 10 is 0xF400; adding 0x200 and 0x10000 gives U+1F600.
        AppendUtf8(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        // Skips the low half; the loop's own step covers the high one.
        at += unitBytes;
        continue;
      }
    }
    // An unpaired surrogate also ends up here and is replaced in AppendUtf8; the unit after it is
    // read on its own.
    AppendUtf8(out, static_cast<char32_t>(unit));
  }
  // Leftover bytes, one to three of them, give a single replacement character.
  if (at < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes) {
  for (const Encoding& encoding : kMarkedEncodings) {
    if (!bytes.starts_with(encoding.mark)) continue;
    const std::string_view body = bytes.substr(encoding.mark.size());
    return encoding.unitBytes == 1 ? std::string(body) : WideToUtf8(body, encoding);
  }
  return std::string(bytes);
}

}  // namespace vesk::framework::io
