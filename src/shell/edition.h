#pragma once
// The version record of an edition: the two editions differ only in product
// name and description. Both carry version 1.06 (file version 1.6.0.0).

namespace tavrin {

struct Edition {
  const char* productName;
  const char* description;
  const char* version;      // "1.06"
  const char* fileVersion;  // "1.6.0.0"
};

}  // namespace tavrin
