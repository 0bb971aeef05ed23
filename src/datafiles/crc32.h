#pragma once
// CRC-32 as zlib, PNG and gzip compute it (polynomial 0xEDB88320, reflected,
// starting from and finished with all ones): crc32("123456789") is cbf43926.

#include <cstdint>
#include <string_view>

namespace tavrin {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace tavrin
