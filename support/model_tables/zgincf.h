// Block zgincf: the start value of new coefficient memories. When flag is
// not 0 every new real or integer coefficient memory is filled with value
// (integer memories with value truncated toward zero).
#pragma once

#include <cstdint>

namespace zgincf {

inline int32_t flag = 0;
inline float value = 0.0f;

inline void reset() {
  flag = 0;
  value = 0.0f;
}

}  // namespace zgincf
