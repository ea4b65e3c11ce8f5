#pragma once

namespace zanbo {

// What becomes of the old file's bytes beyond the new ones: dropped (the file ends after the new
// bytes) or kept, after the new bytes, as they were.
enum class old_tail { drop, keep };

}  // namespace zanbo
