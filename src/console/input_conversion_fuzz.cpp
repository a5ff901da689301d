// Typed lines of any bytes through both conversions. A text field is always a piece of the
// line; a number read is a real, and what PrintNumber makes of it reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/input_conversion.h"
#include "console/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gormelax;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  if (const std::optional<std::string> text = ConvertTextField(line)) {
    if (line.find(*text) == std::string_view::npos) std::abort();
  }

  const NumberField number = ConvertNumberField(line);
  if (number.outcome == NumberField::kNumber) {
    if (!std::isfinite(number.value)) std::abort();
    const NumberField again = ConvertNumberField(FormatNumber(number.value));
    if (again.outcome != NumberField::kNumber) std::abort();
  } else if (number.value != 0) {
    std::abort();
  }
  return 0;
}
