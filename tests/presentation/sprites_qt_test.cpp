// Sprites as pixmaps at a device pixel ratio, and the icon's sizes.
#include <gtest/gtest.h>

#include "common/app_icon.h"
#include "window/presentation/sprites.h"

namespace zanbo {
namespace {

TEST(sprite_pixmap, painted_at_the_device_pixel_ratio) {
  const struct {
    qreal dpr;
    int device;
  } cases[] = {{1, 40}, {2, 80}, {1.5, 60}, {1.25, 50}};
  for (const auto& c : cases) {
    for (int sprite : {0, 3, 12, 21}) {
      const QPixmap pm = sprite_pixmap(sprite, c.dpr);
      // QPixmap::size() counts device pixels, so it grows with the ratio: 40 logical units at 1.25
      // make 50.
      EXPECT_EQ(pm.size(), QSize(c.device, c.device)) << c.dpr;
      EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), c.dpr);
      // Dividing by the ratio must give 40 back whatever the scale, as 60 / 1.5 does, or the
      // sprite would change size in a layout.
      EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(40, 40)) << c.dpr;
      // The pixels are the painter's at that scale, not an enlargement.
      const rgb_image want = paint_sprite(sprite, c.dpr);
      const QImage got = pm.toImage();
      // Unequal steps of 7 and 3 sample the picture thinly but still cross bevel, rim and ball.
      for (int y = 0; y < c.device; y += 7)
        for (int x = 0; x < c.device; x += 3)
          ASSERT_EQ(got.pixel(x, y) & 0xFFFFFFu, want.at(x, y)) << sprite << " " << c.dpr;
    }
  }
}

TEST(sprite_pixmap, a_cached_pixmap_belongs_to_its_ratio) {
  // The ratio 1 is asked for again after 2: a cache keyed by sprite alone would return the
  // 80-pixel picture for it.
  const QPixmap one = sprite_pixmap(1, 1), two = sprite_pixmap(1, 2), again = sprite_pixmap(1, 1);
  EXPECT_EQ(one.width(), 40);
  EXPECT_EQ(two.width(), 80);
  EXPECT_EQ(again.width(), 40);
  // Another sprite at a ratio already used must show its own green centre. The mask drops the
  // alpha byte that QImage::pixel() puts on top.
  EXPECT_EQ(sprite_pixmap(2, 1).toImage().pixel(20, 20) & 0xFFFFFFu, 0x00CA00u);
}

TEST(sprite_pixmap, the_marks_chosen_are_the_marks_shown) {
  // Asked for plain first, so a cache that forgot the choice would hand the plain picture back.
  for (qreal dpr : {1.0, 2.0}) {
    const QImage plain = sprite_pixmap(5, dpr).toImage();
    set_sprite_marks(colour_marks::on);
    const QImage marked = sprite_pixmap(5, dpr).toImage();
    // The choice outlives the call, so it is put back before the plain picture is asked for again
    // and before later tests run.
    set_sprite_marks(colour_marks::off);
    const QImage again = sprite_pixmap(5, dpr).toImage();
    const rgb_image want = paint_sprite(5, dpr, colour_marks::on);
    int wrong = 0, as_plain = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x) {
        wrong += (marked.pixel(x, y) & 0xFFFFFFu) != want.at(x, y);
        as_plain += marked.pixel(x, y) == plain.pixel(x, y);
      }
    EXPECT_EQ(wrong, 0) << dpr;
    // One differing pixel is enough here; the exact marked picture is already checked by the count
    // above.
    EXPECT_LT(as_plain, want.width * want.height) << dpr;
    EXPECT_EQ(again, plain) << dpr;
  }
  EXPECT_EQ(sprite_marks(), colour_marks::off);
}

TEST(app_icon, carries_every_size_and_the_windows_thirty_two) {
  const QIcon icon = app_icon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int s : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
  const QImage small = icon.pixmap(QSize(32, 32), 1.0).toImage();
  EXPECT_EQ(small.size(), QSize(32, 32));
  const rgb_image want = paint_icon(32);
  EXPECT_EQ(small.pixel(16, 16) & 0xFFFFFFu, want.at(16, 16));
}

}  // namespace
}  // namespace zanbo
