// Names: how a typed text fits the 20-character field, and how it goes to and from windows-1251.
#include <gtest/gtest.h>

#include "records/ansi_names.h"
#include "records/winner_record.h"

namespace zanbo {
namespace {

const QString twenty_blanks(20, QChar(u' '));

TEST(fitted_name, cuts_and_fills_to_twenty_characters) {
  const char16_t stray_units[] = {0x654E, 0xDA6A, 0x284E, 0x2020, 0x2327, 0x2020, 0x0E46, 0x6A65, 0x001C, 0x6800,
                                  0x2020, 0x2327, 0x2020, 0x0E46, 0xDA65, 0xDF4E, 0xDF14, 0x20EF, 0xDF4E};
  const QString stray = QString::fromUtf16(stray_units, 19);
  struct example {
    QString typed, stored;
  } const examples[] = {
      {QString(), twenty_blanks},
      {QStringLiteral("Игрок"), QStringLiteral("Игрок               ")},
      {QStringLiteral("  Лев "), QStringLiteral("  Лев               ")},  // taken as typed, no trimming
      {QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТ"), QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТ ")},
      {QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУ"), QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУ")},
      {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
      // A surrogate pair across the 20th code unit is dropped whole, not halved.
      {QStringLiteral("ABCDEFGHIJKLMNOPQRS") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Z"),
       QStringLiteral("ABCDEFGHIJKLMNOPQRS ")},
      // Even after stray halves of pairs, which upset the search for character boundaries.
      {stray + QChar(0xDA5D) + QChar(0xDFE8) + QStringLiteral("x"), stray + QStringLiteral(" ")},
      // So is a letter whose accent would fall outside the field.
      {QStringLiteral("ABCDEFGHIJKLMNOPQRSe\u0301"), QStringLiteral("ABCDEFGHIJKLMNOPQRS ")},
  };
  for (const example& e : examples) {
    EXPECT_EQ(fitted_name(e.typed), e.stored) << e.typed.toStdString();
    EXPECT_EQ(fitted_name(e.typed).size(), 20);
  }
}

TEST(ansi_names, every_byte_comes_back_as_it_was) {
  // A table read and written back unchanged must keep every byte, the odd ones of the page included.
  for (int b = 0; b < 256; ++b) {
    const QByteArray field = QByteArray(1, static_cast<char>(b)) + QByteArray(19, 'x');
    const QString name = decode_name(field);
    ASSERT_EQ(name.size(), 20) << b;
    EXPECT_EQ(encode_name(name), field) << "byte " << b;
  }
}

TEST(ansi_names, characters_the_page_lacks_become_one_question_mark_each) {
  const QString name = QStringLiteral("é") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Ёж€");
  EXPECT_EQ(encode_name(name), QByteArray("??\xA8\xE6\x88") + QByteArray(15, ' '));
}

TEST(ansi_names, zero_characters_of_a_never_filled_entry_stay_zero_bytes) {
  EXPECT_EQ(encode_name(winner_record{}.name), QByteArray(20, '\0'));
  EXPECT_EQ(decode_name(QByteArray(20, '\0')), QString(20, QChar(0)));
}

}  // namespace
}  // namespace zanbo
