#pragma once
// Turns the bytes of a text file into UTF-8 text: a byte-order mark names the encoding (UTF-8,
// UTF-16 or UTF-32, little or big endian) and is dropped; without one the bytes are UTF-8.
#include <string>
#include <string_view>

namespace vesk::framework::io {

std::string DecodeTextFile(std::string_view bytes);

}  // namespace vesk::framework::io
