// Names: how a typed text fits the 20-character field, and how it goes to and from windows-1251.
#include <gtest/gtest.h>

#include "records/ansi_names.h"
#include "records/winner_record.h"

namespace zanbo {
namespace {

const QString twenty_blanks(20, QChar(u' '));

TEST(FittedName, CutsAndFillsToTwentyCharacters) {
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
      // So is a letter whose accent would fall outside the field.
      {QStringLiteral("ABCDEFGHIJKLMNOPQRSe\u0301"), QStringLiteral("ABCDEFGHIJKLMNOPQRS ")},
  };
  for (const example& e : examples) {
    EXPECT_EQ(fitted_name(e.typed), e.stored) << e.typed.toStdString();
    EXPECT_EQ(fitted_name(e.typed).size(), 20);
  }
}

TEST(AnsiNames, EveryByteComesBackAsItWas) {
  // A table read and written back unchanged must keep every byte, the odd ones of the page included.
  for (int b = 0; b < 256; ++b) {
    const QByteArray field = QByteArray(1, static_cast<char>(b)) + QByteArray(19, 'x');
    const QString name = decode_name(field);
    ASSERT_EQ(name.size(), 20) << b;
    EXPECT_EQ(encode_name(name), field) << "byte " << b;
  }
}

TEST(AnsiNames, CharactersThePageLacksBecomeOneQuestionMarkEach) {
  const QString name = QStringLiteral("é") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Ёж€");
  EXPECT_EQ(encode_name(name), QByteArray("??\xA8\xE6\x88") + QByteArray(15, ' '));
}

TEST(AnsiNames, ZeroCharactersOfANeverFilledEntryStayZeroBytes) {
  EXPECT_EQ(encode_name(winner_record{}.name), QByteArray(20, '\0'));
  EXPECT_EQ(decode_name(QByteArray(20, '\0')), QString(20, QChar(0)));
}

}  // namespace
}  // namespace zanbo
