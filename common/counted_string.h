// Counted strings inside raw records: a length byte, then the characters.
// Assigning writes only the length and the characters, so the bytes past the
// new length keep what they held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value of the field at offset with room for capacity characters. A
// length byte that claims more is cut to the capacity, and never past the
// record's end (recordSize).
inline std::string ReadCounted(const uint8_t* record, size_t recordSize, size_t offset,
                               size_t capacity) {
  if (offset >= recordSize) return {};
  size_t len = record[offset];
  if (len > capacity) len = capacity;
  if (offset + 1 + len > recordSize) len = recordSize - offset - 1;
  return std::string(reinterpret_cast<const char*>(record + offset + 1), len);
}

inline void AssignCounted(uint8_t* record, size_t offset, size_t capacity, std::string_view value) {
  size_t len = value.size() < capacity ? value.size() : capacity;
  record[offset] = static_cast<uint8_t>(len);
  for (size_t i = 0; i < len; ++i) record[offset + 1 + i] = static_cast<uint8_t>(value[i]);
}

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
