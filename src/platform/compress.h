// zlib's deflate for the game's own binary files (recorded games).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

std::string Deflate(std::string_view bytes);
// The original bytes, or nothing when the data is damaged or does not inflate to exactly `size` bytes.
std::optional<std::string> Inflate(std::string_view data, std::size_t size);

}  // namespace qv
