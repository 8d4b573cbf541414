// What the tests know of the system they run on.
#pragma once

namespace orvale::test {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

}  // namespace orvale::test
