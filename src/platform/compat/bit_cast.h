#pragma once
// std::bit_cast where the standard library has it. Emscripten's libc++ 13 lacks it, but its
// compiler has the builtin that std::bit_cast is made of.
#include <bit>
#include <type_traits>

namespace compat {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace compat
