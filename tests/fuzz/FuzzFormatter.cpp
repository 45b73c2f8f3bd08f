// Fuzzes QZ3IFormatter: any bytes as a template (a resource-file text), formatted with no
// arguments and with arguments of every kind; it must never read past them nor write through
// one. The texts of the resource file are the seeds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/QZ3IFormatter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view format(reinterpret_cast<const char*>(data), size);
  const std::string bare = QZ3IFormatter::Format(format);
  if (format.find('%') == std::string_view::npos && bare != format) std::abort();
  (void)QZ3IFormatter::Format(format, {"qz3inst1", 42});
  (void)QZ3IFormatter::Format(format, {-1, 4294967295u, 1e300, 'x', "", -9.2e18, 0.0 / 0.0});
  (void)QZ3IFormatter::Format(format,
                              {static_cast<long long>(INT64_MIN), static_cast<unsigned long long>(UINT64_MAX),
                               static_cast<const char*>(nullptr), static_cast<short>(-7), 1e-300});
  return 0;
}
