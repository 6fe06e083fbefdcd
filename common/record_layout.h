// A record's layout written once: each field's name, offset and type, bound
// to the member of the struct that holds its value. The loaders decode by
// it, the fixture writer encodes by it, and tests read its offsets, so a new
// field is one line of its record's layout and one member.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "common/counted_string.h"

// A length byte holds at most 255: the capacity of a field whose width is
// not relied on. Reading and writing cut it at the record's end.
inline constexpr size_t kUnboundedText = 255;

struct CountedField {
  std::string_view name;
  size_t offset;
  size_t capacity;  // characters
};
struct U16Field {  // unsigned, little-endian
  std::string_view name;
  size_t offset;
};
struct I32Field {  // signed, little-endian
  std::string_view name;
  size_t offset;
};
struct WordField {  // little-endian: 16 bits unsigned, or 32 signed where wide
  std::string_view name;
  size_t offset;
  bool wide;
};
template <size_t N>
struct U16ArrayField {  // N unsigned words, word i at offset + 2i
  std::string_view name;
  size_t offset;
};

inline std::string Get(std::span<const uint8_t> record, CountedField f) {
  return ReadCounted(record.data(), record.size(), f.offset, f.capacity);
}
inline uint16_t Get(std::span<const uint8_t> record, U16Field f) {
  return ReadU16(record.data() + f.offset);
}
inline int32_t Get(std::span<const uint8_t> record, I32Field f) {
  return ReadI32(record.data() + f.offset);
}
inline int32_t Get(std::span<const uint8_t> record, WordField f) {
  return f.wide ? ReadI32(record.data() + f.offset) : int32_t{ReadU16(record.data() + f.offset)};
}
template <size_t N>
std::array<uint16_t, N> Get(std::span<const uint8_t> record, U16ArrayField<N> f) {
  std::array<uint16_t, N> words{};
  for (size_t i = 0; i < N; ++i) words[i] = ReadU16(record.data() + f.offset + 2 * i);
  return words;
}

// A value longer than its field, or than the record's room, is cut.
inline void Put(std::span<uint8_t> record, CountedField f, std::string_view value) {
  size_t room = record.size() - f.offset - 1;
  AssignCounted(record.data(), f.offset, f.capacity < room ? f.capacity : room, value);
}
inline void Put(std::span<uint8_t> record, U16Field f, uint16_t value) {
  record[f.offset] = static_cast<uint8_t>(value & 0xFF);
  record[f.offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline void Put(std::span<uint8_t> record, I32Field f, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[f.offset + i] = static_cast<uint8_t>(v >> (8 * i) & 0xFF);
}
inline void Put(std::span<uint8_t> record, WordField f, int32_t value) {
  if (f.wide) {
    Put(record, I32Field{f.name, f.offset}, value);
  } else {
    Put(record, U16Field{f.name, f.offset}, static_cast<uint16_t>(value));
  }
}
template <size_t N>
void Put(std::span<uint8_t> record, U16ArrayField<N> f, const std::array<uint16_t, N>& words) {
  for (size_t i = 0; i < N; ++i) Put(record, U16Field{f.name, f.offset + 2 * i}, words[i]);
}

// A field and the member of Struct that holds it.
template <typename Struct, typename Field, typename Value>
struct BoundField {
  Field field;
  Value Struct::*member;
};
template <typename Struct, typename Value>
constexpr BoundField<Struct, CountedField, Value> Bind(CountedField f, Value Struct::*m) {
  return {f, m};
}
template <typename Struct, typename Value>
constexpr BoundField<Struct, U16Field, Value> Bind(U16Field f, Value Struct::*m) {
  return {f, m};
}
template <typename Struct, typename Value>
constexpr BoundField<Struct, I32Field, Value> Bind(I32Field f, Value Struct::*m) {
  return {f, m};
}
template <typename Struct, typename Value>
constexpr BoundField<Struct, WordField, Value> Bind(WordField f, Value Struct::*m) {
  return {f, m};
}
template <typename Struct, size_t N, typename Value>
constexpr BoundField<Struct, U16ArrayField<N>, Value> Bind(U16ArrayField<N> f, Value Struct::*m) {
  return {f, m};
}

// A record of size bytes holding the fields of Struct; every other byte is
// not read.
template <typename Struct, typename... Fields>
struct RecordLayout {
  size_t size;
  std::tuple<Fields...> fields;
};
template <typename Struct, typename... Fields>
constexpr RecordLayout<Struct, Fields...> MakeLayout(size_t size, Fields... fields) {
  return {size, {fields...}};
}

// Where each field ends: a counted string at least after its length byte.
constexpr size_t FieldEnd(CountedField f) { return f.offset + 1; }
constexpr size_t FieldEnd(U16Field f) { return f.offset + 2; }
constexpr size_t FieldEnd(I32Field f) { return f.offset + 4; }
constexpr size_t FieldEnd(WordField f) { return f.offset + (f.wide ? 4 : 2); }
template <size_t N>
constexpr size_t FieldEnd(U16ArrayField<N> f) {
  return f.offset + 2 * N;
}

// Whether every field lies inside the record; each layout asserts it.
template <typename Struct, typename... Fields>
constexpr bool FieldsFit(const RecordLayout<Struct, Fields...>& layout) {
  return std::apply([&](const auto&... f) { return ((FieldEnd(f.field) <= layout.size) && ...); },
                    layout.fields);
}

template <typename Struct, typename... Fields>
Struct Decode(const RecordLayout<Struct, Fields...>& layout, const uint8_t* record) {
  Struct s{};
  std::span<const uint8_t> bytes(record, layout.size);
  std::apply([&](const auto&... f) { ((s.*f.member = Get(bytes, f.field)), ...); }, layout.fields);
  return s;
}

// The record's bytes; those of no field are 0.
template <typename Struct, typename... Fields>
std::string Encode(const RecordLayout<Struct, Fields...>& layout, const Struct& s) {
  std::vector<uint8_t> bytes(layout.size);
  std::apply([&](const auto&... f) { (Put(bytes, f.field, s.*f.member), ...); }, layout.fields);
  return std::string(bytes.begin(), bytes.end());
}

// The offsets of the record's length bytes.
template <typename Struct, typename... Fields>
std::vector<size_t> CountedOffsets(const RecordLayout<Struct, Fields...>& layout) {
  std::vector<size_t> offsets;
  auto add = [&](const auto& f) {
    if constexpr (std::is_same_v<std::decay_t<decltype(f.field)>, CountedField>)
      offsets.push_back(f.field.offset);
  };
  std::apply([&](const auto&... f) { (add(f), ...); }, layout.fields);
  return offsets;
}
