#include "platform/compress.h"

#include <zlib.h>

namespace qv {

std::string Deflate(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::optional<std::string> Inflate(std::string_view data, std::size_t size) {
  std::string out(size, '\0');
  uLongf got = static_cast<uLongf>(size);
  uLong used = static_cast<uLong>(data.size());
  // uncompress2 reports an error for a stream that is damaged, cut short, or longer than `size`.
  const int rc = uncompress2(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(data.data()), &used);
  if (rc != Z_OK || got != size || used != data.size()) return std::nullopt;
  return out;
}

}  // namespace qv
