/*
 * Numbers are written as little-endian bytes or as base-128 varints, seven bits per byte with the
 * high bit set while more bytes follow. Every read goes through Take, so the first short or
 * refused field marks the reader failed, and each later read then returns 0 without moving.
 */
#include "replay/byte_codec.h"

#include <cstring>

namespace qv {

void ByteWriter::Varint(std::uint64_t v) {
  // 300 is written as 0xAC 0x02: the low seven bits 0x2C with the high bit set, then 300 >> 7 = 2.
  while (v >= 0x80) {
    U8(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  U8(static_cast<std::uint8_t>(v));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

std::uint8_t ByteReader::U8() {
  if (!Take(1)) return 0;
  return static_cast<std::uint8_t>(in_[pos_++]);
}

std::uint64_t ByteReader::Varint() {
  std::uint64_t v = 0;
  // Shifts 0, 7, …, 63 allow at most ten bytes, which is enough for any 64-bit value.
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t b = U8();
    if (failed_) return 0;
    v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
  failed_ = true;  // more than ten bytes: no number of ours
  return 0;
}

int ByteReader::Count(int limit) {
  const std::uint64_t v = Varint();
  if (v > static_cast<std::uint64_t>(limit)) failed_ = true;
  return failed_ ? 0 : static_cast<int>(v);
}

std::uint32_t ByteReader::U32() {
  if (!Take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return v;
}

std::uint64_t ByteReader::U64() {
  // The low word comes first, matching the byte order of ByteWriter::U64.
  const std::uint64_t low = U32();
  const std::uint64_t high = U32();
  return failed_ ? 0 : low | (high << 32);
}

float ByteReader::F32() {
  const std::uint32_t bits = U32();
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string_view ByteReader::String(std::size_t limit) {
  const std::uint64_t n = Varint();
  // The length is checked against the limit before the cast, so a huge varint cannot wrap to a
  // small size_t.
  if (n > limit || !Take(static_cast<std::size_t>(n))) {
    failed_ = true;
    return {};
  }
  // The view points into the bytes given to the constructor, so it lives only as long as they do.
  const std::string_view s = in_.substr(pos_, static_cast<std::size_t>(n));
  pos_ += static_cast<std::size_t>(n);
  return s;
}

}  // namespace qv
