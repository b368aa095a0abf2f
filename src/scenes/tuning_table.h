#pragma once
// A table of named, typed values of one settings struct: each row names a field, its type, its
// allowed range and the reason for it, and may give its default. A JSON object overrides rows by
// name; a value of the wrong type or out of its range is refused with a line that says so. The
// game scene's tuning (scenes/tuning.h) and the player profiles' settings are such tables.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compat/float_chars.h"
#include "engine/color.h"
#include "framework/utility/float_text.h"

namespace scenes {

template <class Target>
struct TuningRow {
  std::string name;
  std::string type;    // as the table is printed: int, float, int[20], color, text, ...
  std::string range;   // "1 to 60"
  std::string reason;
  std::function<void(Target&)> setDefault;  // empty where the default comes from elsewhere
  // Sets the field from a JSON value: empty, else what is wrong with the value.
  std::function<std::string(Target&, const nlohmann::json&)> set;
  std::function<std::string(const Target&)> show;  // the field's value as text
};

namespace tuning_text {

inline std::string Number(std::int32_t value) { return std::to_string(value); }
inline std::string Number(float value) { return vesk::framework::utility::FloatText(value); }
inline std::string Number(double value) {
  char text[32];
  const auto [end, ec] = compat::ToChars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

template <class Item>
std::string List(const std::vector<Item>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Number(items[i]);
  return text + "]";
}

inline std::string Colour(const engine::Color& c) { return List(std::vector<float>{c.r, c.g, c.b, c.a}); }

template <class Number>
std::string Range(Number min, Number max) {
  return tuning_text::Number(min) + " to " + tuning_text::Number(max);
}

}  // namespace tuning_text

namespace tuning_json {

// One number from JSON, checked against its kind and range: empty, else what is wrong.
inline std::string Read(const nlohmann::json& value, std::int32_t min, std::int32_t max, std::int32_t& outValue) {
  if (!value.is_number_integer()) return "takes a whole number (int), not " + value.dump();
  const bool huge = value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
  const std::int64_t number = huge ? 0 : value.get<std::int64_t>();
  if (huge || number < min || number > max) return value.dump() + " is out of its range " + tuning_text::Range(min, max);
  outValue = static_cast<std::int32_t>(number);
  return {};
}

inline std::string Read(const nlohmann::json& value, float min, float max, float& outValue) {
  if (!value.is_number()) return "takes a number (float), not " + value.dump();
  const double number = value.get<double>();
  if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max)))
    return value.dump() + " is out of its range " + tuning_text::Range(min, max);
  outValue = static_cast<float>(number);
  return {};
}

inline std::string Read(const nlohmann::json& value, double min, double max, double& outValue) {
  if (!value.is_number()) return "takes a number (float), not " + value.dump();
  const double number = value.get<double>();
  if (!(number >= min && number <= max)) return value.dump() + " is out of its range " + tuning_text::Range(min, max);
  outValue = number;
  return {};
}

template <class Number>
std::string ReadList(const nlohmann::json& value, std::size_t count, Number min, Number max,
                     std::vector<Number>& outValues) {
  if (!value.is_array() || value.size() != count)
    return "takes a list of " + std::to_string(count) + " numbers, not " + value.dump();
  std::vector<Number> read(count);
  for (std::size_t i = 0; i < count; ++i)
    if (std::string problem = Read(value[i], min, max, read[i]); !problem.empty())
      return "item " + std::to_string(i) + " " + problem;
  outValues = std::move(read);
  return {};
}

}  // namespace tuning_json

// Row makers. A default given here is the value the game plays with unless a tuning file says
// otherwise.
template <class Target, class Number>
TuningRow<Target> NumberRow(std::string name, Number Target::*field, Number value, Number min, Number max,
                            std::string reason) {
  const char* type = std::is_floating_point_v<Number> ? "float" : "int";
  return {std::move(name), type, tuning_text::Range(min, max), std::move(reason),
          [field, value](Target& t) { t.*field = value; },
          [field, min, max](Target& t, const nlohmann::json& j) { return tuning_json::Read(j, min, max, t.*field); },
          [field](const Target& t) { return tuning_text::Number(t.*field); }};
}

template <class Target>
TuningRow<Target> Int(std::string name, std::int32_t Target::*field, std::int32_t value, std::int32_t min,
                      std::int32_t max, std::string reason) {
  return NumberRow<Target, std::int32_t>(std::move(name), field, value, min, max, std::move(reason));
}

template <class Target>
TuningRow<Target> Float(std::string name, float Target::*field, float value, float min, float max, std::string reason) {
  return NumberRow<Target, float>(std::move(name), field, value, min, max, std::move(reason));
}

template <class Target, class Number>
TuningRow<Target> List(std::string name, std::vector<Number> Target::*field, std::vector<Number> values, Number min,
                       Number max, std::string reason) {
  const std::size_t count = values.size();
  const std::string type = std::string(std::is_same_v<Number, float> ? "float" : "int") + "[" +
                           std::to_string(count) + "]";
  return {std::move(name), type, "each " + tuning_text::Range(min, max), std::move(reason),
          [field, values](Target& t) { t.*field = values; },
          [field, count, min, max](Target& t, const nlohmann::json& j) {
            return tuning_json::ReadList(j, count, min, max, t.*field);
          },
          [field](const Target& t) { return tuning_text::List(t.*field); }};
}

template <class Target>
TuningRow<Target> Colour(std::string name, engine::Color Target::*field, engine::Color value, std::string reason) {
  return {std::move(name), "color", "red, green, blue, alpha, each 0 to 1", std::move(reason),
          [field, value](Target& t) { t.*field = value; },
          [field](Target& t, const nlohmann::json& j) {
            std::vector<float> channels;
            if (std::string problem = tuning_json::ReadList(j, 4, 0.0f, 1.0f, channels); !problem.empty())
              return problem;
            t.*field = {channels[0], channels[1], channels[2], channels[3]};
            return std::string();
          },
          [field](const Target& t) { return tuning_text::Colour(t.*field); }};
}

template <class Target>
TuningRow<Target> Text(std::string name, std::string Target::*field, std::string value, std::string reason) {
  constexpr std::size_t kMaxLength = 200;  // a line on a phone's screen, with room to spare
  return {std::move(name), "text", "up to 200 bytes", std::move(reason),
          [field, value](Target& t) { t.*field = value; },
          [field](Target& t, const nlohmann::json& j) {
            if (!j.is_string()) return "takes a text, not " + j.dump();
            if (j.get<std::string>().size() > kMaxLength) return std::string("is longer than 200 bytes");
            t.*field = j.get<std::string>();
            return std::string();
          },
          [field](const Target& t) { return nlohmann::json(t.*field).dump(); }};
}

template <class Target>
const TuningRow<Target>* FindRow(const std::vector<TuningRow<Target>>& rows, const std::string& name) {
  for (const TuningRow<Target>& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

// The target with every row's default.
template <class Target>
Target Defaults(const std::vector<TuningRow<Target>>& rows) {
  Target target{};
  for (const TuningRow<Target>& row : rows)
    if (row.setDefault) row.setDefault(target);
  return target;
}

}  // namespace scenes
