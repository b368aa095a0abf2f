/*
 * Hands physics warnings to one shared, replaceable sink, or to stderr while none is set.
 */
#include "physics/diagnostics.h"

#include <cstdio>
#include <utility>

namespace physics {
namespace {

WarningSink& Sink() {
  static WarningSink sink;
  return sink;
}

}  // namespace

void SetWarningSink(WarningSink sink) { Sink() = std::move(sink); }

void Warn(std::string_view message) {
  if (Sink()) {
    Sink()(message);
    return;
  }
  // The precision bounds the read, as a string_view need not end in a null.
  std::fprintf(stderr, "[physics] warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace physics
