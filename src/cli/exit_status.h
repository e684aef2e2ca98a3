#pragma once

// The exit statuses of tamrela-markup, which scripts test.

namespace tamrela::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitLineFailed = 1;  // a line could not be transformed, or a stream failed
inline constexpr int kExitBadUsage = 2;    // a bad option or option value

}  // namespace tamrela::cli
