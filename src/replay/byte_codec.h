// Little helpers to write and read the replay format's binary fields: unsigned and signed (zigzag)
// variable-length integers, fixed 32- and 64-bit words, and length-prefixed strings. The reader
// never reads past its end: a short or nonsensical field sets `failed` and every later read gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Varint(std::uint64_t v);
  void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void F32(float v);
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  void String(std::string_view s) {
    Varint(s.size());
    Bytes(s);
  }
  const std::string& bytes() const { return out_; }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : in_(bytes) {}

  std::uint8_t U8();
  std::uint64_t Varint();
  std::int64_t Signed() {
    const std::uint64_t z = Varint();
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
  }
  // A varint that must fit an int of 0..limit; anything else fails the read.
  int Count(int limit);
  std::uint32_t U32();
  std::uint64_t U64();
  float F32();
  // A length-prefixed string of at most `limit` bytes.
  std::string_view String(std::size_t limit);

  bool failed() const { return failed_; }
  bool AtEnd() const { return pos_ >= in_.size(); }
  std::size_t position() const { return pos_; }

 private:
  bool Take(std::size_t n) {
    if (failed_ || in_.size() - pos_ < n) {
      failed_ = true;
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace qv
