#include "records/lenient_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zanbo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the text with its blanks left out.
class squeezed {
 public:
  explicit squeezed(QByteArrayView text) : text_(text) { skip(); }
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  void take() {
    ++pos_;
    skip();
  }
  qsizetype mark() const { return pos_; }
  void back_to(qsizetype at) { pos_ = at; }

 private:
  void skip() {
    while (!at_end() && is_blank(text_[pos_])) ++pos_;
  }
  QByteArrayView text_;
  qsizetype pos_ = 0;
};

// Largest exponent kept exactly; beyond it the number is far out of range or far below a half anyway.
constexpr long exponent_cap = 100000;

// The digits of a number, the first significant ones kept and the rest counted, since a value may be
// as long as the file.
struct mantissa {
  static constexpr std::size_t kept_digits = 20;
  std::string significant;
  long int_significant = 0;  // significant digits before the point
  long frac_zeros = 0;       // zeros after the point before the first significant digit
  bool any_digit = false;

  void take(char c, bool fraction) {
    any_digit = true;
    if (significant.empty() && c == '0') {
      if (fraction) ++frac_zeros;
      return;
    }
    if (significant.size() < kept_digits) significant += c;
    if (!fraction) ++int_significant;
  }
};

// An optional sign: true for a minus.
bool read_sign(squeezed& in) {
  if (in.peek() != '+' && in.peek() != '-') return false;
  const bool negative = in.peek() == '-';
  in.take();
  return negative;
}

// Digits, then an optional decimal point with more digits.
mantissa read_mantissa(squeezed& in) {
  mantissa m;
  for (bool fraction : {false, true}) {
    if (fraction) {
      if (in.peek() != '.') break;
      in.take();
    }
    while (is_digit(in.peek())) {
      m.take(in.peek(), fraction);
      in.take();
    }
  }
  return m;
}

// An optional exponent after digits: E, an optional sign and digits; "1E" or "1E+" ends before the E.
long read_exponent(squeezed& in, bool after_digits) {
  if ((in.peek() != 'E' && in.peek() != 'e') || !after_digits) return 0;
  const qsizetype before = in.mark();
  in.take();
  const bool negative = read_sign(in);
  if (!is_digit(in.peek())) {
    in.back_to(before);
    return 0;
  }
  long exponent = 0;
  while (is_digit(in.peek())) {
    if (exponent < exponent_cap) exponent = exponent * 10 + (in.peek() - '0');
    in.take();
  }
  return negative ? -exponent : exponent;
}

// Where the first significant digit stands, as a power of ten, decides the range before any
// conversion: from 10^10 on the number cannot fit, below 10^-1 it rounds to zero.
std::optional<int> rounded(const mantissa& m, long exponent, bool negative) {
  if (m.significant.empty()) return 0;
  const long position = (m.int_significant > 0 ? m.int_significant - 1 : -(m.frac_zeros + 1)) + exponent;
  if (position >= 10) return std::nullopt;
  if (position < -1) return 0;

  // Now the value lies within [0.01, 10^10): a plain double holds it, and its rounding is exact enough.
  const std::string number =
      m.significant + "e" + std::to_string(position - static_cast<long>(m.significant.size() - 1));
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc()) return std::nullopt;
  value = std::nearbyint(negative ? -value : value);
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<int>::max()))) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> lenient_whole_number(QByteArrayView text) {
  squeezed in(text);
  const bool negative = read_sign(in);
  const mantissa m = read_mantissa(in);
  const long exponent = read_exponent(in, m.any_digit);
  return rounded(m, exponent, negative);
}

}  // namespace zanbo
