// Image programs and primitives on a 2x2-texel fixture, read back from the
// software renderer and compared with their per-pixel formulas.
#include "GLTestWindow.h"

#include "gpu/DrawPrograms.h"
#include "gpu/GPUCaps.h"
#include "gpu/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <GL/gl.h>

namespace Tavro::GPU {
namespace {

constexpr int kSize = 32;

class DrawProgramsGL : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(win.showAndWait()); }
  void TearDown() override {
    if (win.widget()->MakeCurrent()) {
      for (sTexture* t : {&tile, &pattern}) DestroyTexture(*t);
      win.widget()->Context()->monotoneCache.ReleaseAll();
      win.widget()->DoneCurrent();
    }
  }

  // A 2x2 texture of the format holding the bytes (row by row).
  void makeTile(sTexture& t, uint32_t format, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(win.widget()->MakeCurrent());
    SetupTexture(t, 2, 2, format, kWrapClamp, false, 0, 0);
    sTextureLock lock;
    ASSERT_TRUE(LockTexture(t, lock, false));
    std::memcpy(lock.buffer, bytes.data(), bytes.size());
    CreateTexture(t, lock);
    win.widget()->DoneCurrent();
  }

  // Paints background, then f, and returns the frame.
  QImage draw(const QColor& background, std::function<void(GPUWidget*)> f) {
    win.setPainter([=] {
      glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
      glClear(GL_COLOR_BUFFER_BIT);
      f(win.widget());
    });
    return win.paintAndRead();
  }

  // The tile drawn texel for pixel over the 2x2 quad at the origin.
  static constexpr float kQuad[8] = {0, 0, 2, 0, 2, 2, 0, 2};
  static constexpr float kOrigin[2] = {0, 0};
  static constexpr int kContent[2] = {2, 2};

  Tavro::Test::GLTestWindow win{kSize, kSize};
  sTexture tile, pattern;
};

void expectPixel(const QImage& img, int x, int y, int r, int g, int b) {
  const QColor c = img.pixelColor(x, y);
  EXPECT_NEAR(c.red(), r, 1) << x << "," << y;
  EXPECT_NEAR(c.green(), g, 1) << x << "," << y;
  EXPECT_NEAR(c.blue(), b, 1) << x << "," << y;
}

TEST_F(DrawProgramsGL, Program4ShowsBlackGreyWhite) {
  makeTile(tile, 0, {0, 128, 255, 0});
  const QImage img = draw(QColor(10, 200, 30), [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw4(w));
    DrawImageTile4(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw4(w);
  });
  expectPixel(img, 0, 0, 0, 0, 0);
  expectPixel(img, 1, 0, 128, 128, 128);
  expectPixel(img, 0, 1, 255, 255, 255);
  expectPixel(img, 5, 5, 10, 200, 30);
}

TEST_F(DrawProgramsGL, Program0InterpolatesTileOverPattern) {
  // BGRA texels: opaque red, half green, clear blue, quarter white.
  makeTile(tile, 7, {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 255, 255, 255, 64});
  makeTile(pattern, 7, {100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255});
  const QImage img = draw(Qt::black, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw0(w, &pattern));
    DrawImageTile0(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw0(w);
  });
  auto mix = [](int i, int a, int p) { return int(std::lround((i * a + p * (255 - a)) / 255.0)); };
  expectPixel(img, 0, 0, 255, 0, 0);
  expectPixel(img, 1, 0, mix(0, 128, 100), mix(255, 128, 100), mix(0, 128, 100));
  expectPixel(img, 0, 1, 100, 100, 100);
  expectPixel(img, 1, 1, mix(255, 64, 100), mix(255, 64, 100), mix(255, 64, 100));
}

TEST_F(DrawProgramsGL, Program1OpacityAndSkippedClearTiles) {
  makeTile(tile, 6, {200, 100, 50, 0, 200, 100, 50, 0, 200, 100, 50, 0, 200, 100, 50, 0});
  QImage img = draw(Qt::black, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw1(w, 6, 0.5f));
    DrawImageTile1(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw1(w);
  });
  // An opaque format takes the opacity as its alpha.
  expectPixel(img, 0, 0, 25, 50, 100);
  img = draw(Qt::black, [&](GPUWidget* w) { EXPECT_FALSE(SetupImageDraw1(w, 6, 0.000005f)); });
  expectPixel(img, 0, 0, 0, 0, 0);
  tile.uniform = -1;
  img = draw(Qt::black, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw1(w, 6, 1.0f));
    DrawImageTile1(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw1(w);
  });
  expectPixel(img, 0, 0, 0, 0, 0);
  tile.uniform = 0;
}

TEST_F(DrawProgramsGL, Program3ShowsTheAlphaAsGrey) {
  makeTile(tile, 7, {9, 9, 9, 0, 9, 9, 9, 77, 9, 9, 9, 200, 9, 9, 9, 255});
  const QImage img = draw(QColor(50, 50, 50), [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw3(w));
    DrawImageTile3(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw3(w);
  });
  expectPixel(img, 0, 0, 0, 0, 0);
  expectPixel(img, 1, 0, 77, 77, 77);
  expectPixel(img, 0, 1, 200, 200, 200);
}

TEST_F(DrawProgramsGL, Program6ContrastWithAndWithoutBlendSquare) {
  makeTile(tile, 0, {255, 255, 255, 255});
  const QColor d(0, 64, 128);  // components 0, 0.25, 0.5
  auto paint = [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw6(w));
    DrawImageTile6(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw6(w);
  };
  GPUCaps* caps = win.widget()->Caps();
  ASSERT_TRUE(caps->flags & kNV_blend_square);
  QImage img = draw(d, paint);
  // 1 - min(1, 2d)^256: 0 -> 255, 0.25 -> 255, 0.5 -> 0.
  expectPixel(img, 0, 0, 255, 255, 0);
  caps->flags &= ~kNV_blend_square;
  img = draw(d, paint);
  caps->flags |= kNV_blend_square;
  // 1 - d.
  expectPixel(img, 0, 0, 255, 191, 127);
}

TEST_F(DrawProgramsGL, DotsSitAtThePixelAndAreasAtTheirCorners) {
  const QImage img = draw(Qt::black, [&](GPUWidget* w) {
    const float dot[2] = {10, 20};
    DrawDots(w, dot, 1, Qt::white, 5);
    const float area[8] = {2, 2, 6, 2, 6, 4, 2, 4};
    DrawArea(w, area, QColor(255, 0, 0));
  });
  expectPixel(img, 10, 20, 255, 255, 255);
  expectPixel(img, 11, 20, 0, 0, 0);
  expectPixel(img, 10, 21, 0, 0, 0);
  expectPixel(img, 2, 2, 255, 0, 0);
  expectPixel(img, 5, 3, 255, 0, 0);
  expectPixel(img, 6, 3, 0, 0, 0);
  expectPixel(img, 3, 4, 0, 0, 0);
}

TEST_F(DrawProgramsGL, StippledLines) {
  struct Case {
    uint32_t stipple;
    int period;  // pixels per on or off run; 0 solid; -1 nothing
  } cases[] = {{0xF0F0, 4}, {0x3F0F0, 12}, {0x1FFFF, 0}, {0x10000, -1}};
  for (const Case& k : cases) {
    const QImage img = draw(Qt::black, [&](GPUWidget* w) {
      const float line[4] = {0, 5, 30, 5};
      DrawLines(w, line, 2, false, Qt::white, k.stipple, 1);
    });
    for (int x = 0; x < 24; ++x) {
      const bool on = k.period == 0 || (k.period > 0 && (x / k.period) % 2 == 1);
      EXPECT_EQ(img.pixelColor(x, 5).red(), on ? 255 : 0) << std::hex << k.stipple << std::dec << " x " << x;
    }
  }
}

TEST_F(DrawProgramsGL, ContrastLineInvertsTheBackground) {
  const QImage img = draw(QColor(0, 64, 200), [&](GPUWidget* w) {
    const float line[4] = {0, 5, 30, 5};
    DrawLinesContrast(w, line, 2, false, 0xFFFF, 1);
  });
  expectPixel(img, 3, 5, 255, 255, 0);
  expectPixel(img, 3, 6, 0, 64, 200);
}

TEST_F(DrawProgramsGL, ClipMaskLimitsDrawing) {
  const QImage img = draw(Qt::black, [&](GPUWidget* w) {
    BeginClipMask(w, true, 1.0f);
    DrawMaskRects(w, {{4, 4, 8, 8}});
    EndClipMask(w);
    const float all[8] = {0, 0, kSize, 0, kSize, kSize, 0, kSize};
    DrawArea(w, all, QColor(0, 255, 0));
    DisableDepthTest(w);
  });
  expectPixel(img, 4, 4, 0, 255, 0);
  expectPixel(img, 7, 7, 0, 255, 0);
  expectPixel(img, 8, 8, 0, 0, 0);
  expectPixel(img, 2, 2, 0, 0, 0);
}

}  // namespace
}  // namespace Tavro::GPU
