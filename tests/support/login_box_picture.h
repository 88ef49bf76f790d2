#pragma once

#include <string_view>

#include "support/picture.h"

namespace brix::testing {

// The login box as every login first draws it, waiting for the user name: its glyphs
// (█ a full block, ▒ a shade) and each cell's PC colour as a hex digit ('.' for a blank),
// one line a row of the region. For the console's tests and the browser's alike.
inline constexpr Region kLoginBoxRegion{2, 25, 14, 61};

inline constexpr std::string_view kLoginBoxGlyphs = R"(████████████████████████████████████ 
████████Kalvorn Inc. Brix███████████▒
████████████████████████████████████▒
███████████User Login:██████████████▒
████████████████████████████████████▒
█User Name:█ ?                   ███▒
█Rank:██████                     ███▒
█Password:██                     ███▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)";
inline constexpr std::string_view kLoginBoxColours = R"(333333333333333333333333333333333333.
33333333eeeeeee.eeee.eeee333333333333
3333333333333333333333333333333333333
333333333332222.222222333333333333333
3333333333333333333333333333333333333
3eeee.eeeee3.e...................3333
3eeeee333333.....................3333
3eeeeeeeee33.....................3333
3333333333333333333333333333333333333
3333333333333333333333333333333333333
3333333333333333333333333333333333333
3333333333333333333333333333333333333
.333333333333333333333333333333333333
)";

}  // namespace brix::testing
