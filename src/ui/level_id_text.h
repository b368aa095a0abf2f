#pragma once
// The stored level as the analytics ids carry it: at least five digits after any sign, so 7 is
// "00007", 123456 is "123456" and -7 is "-00007".
#include <cstdint>
#include <string>

std::string LevelIdText(std::int32_t level);
