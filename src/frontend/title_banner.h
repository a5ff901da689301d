// The name on the title screen: block letters with a line-drawn shadow, six rows of 56 cells
// in C9 on a C0 panel cut out of the curtain. The tops are half blocks and the left column is
// blank so that, where the monochrome scheme leaves out the frame, no letter runs into the
// curtain.
#pragma once

#include <array>
#include <string_view>

#include "frontend/box_parts.h"

namespace gormelax {

inline constexpr int kBannerWidth = 56;

// clang-format off
inline constexpr std::array<std::string_view, 6> kTitleBanner = {
    "  ▄▄▄▄▄┐ ▄▄▄▄┐ ▄▄▄▄▄┐ ▄▄┐  ▄▄┐▄▄▄▄▄┐▄▄┐    ▄▄▄▄┐ ▄▄┐ ▄▄┐",
    " ██┌───┘██┌─██┐██┌─██┐███┐███│██┌──┘██│   ██┌─██┐└████┌┘",
    " ██│███┐██│ ██│█████┌┘██│█┐██│████┐ ██│   ██████│ └██┌┘ ",
    " ██│ ██│██│ ██│██┌─██┐██│└┘██│██┌─┘ ██│   ██┌─██│ ████┐ ",
    " └█████│└████┌┘██│ ██│██│  ██│█████┐█████┐██│ ██│██┌─██┐",
    "  └────┘ └───┘ └─┘ └─┘└─┘  └─┘└────┘└────┘└─┘ └─┘└─┘ └─┘",
};
// clang-format on

static_assert([] {
  for (const std::string_view line : kTitleBanner) {
    if (Cells(line) != kBannerWidth) return false;
  }
  return true;
}());

}  // namespace gormelax
