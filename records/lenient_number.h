#pragma once
// The forgiving number of the settings file: blanks anywhere are skipped, then an optional sign,
// digits, an optional decimal point with digits and an optional exponent; reading stops at the first
// character that cannot continue the number, and no number at all reads as 0.
#include <QByteArrayView>

#include <optional>

namespace zanbo {

// The number rounded to whole units (halves to the even neighbour). Empty when its magnitude does not
// fit a signed 32-bit integer: such a number is refused before any conversion to an integer.
std::optional<int> lenient_whole_number(QByteArrayView text);

}  // namespace zanbo
