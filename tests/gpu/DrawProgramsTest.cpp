// Image programs and primitives on a 2x2-texel fixture, read back from the
// software renderer and compared with their per-pixel formulas.
#include "GLTestWindow.h"

#include "gpu/DrawPrograms.h"
#include "gpu/GPUCaps.h"
#include "gpu/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <GL/gl.h>

namespace Tavro::GPU {
namespace {

// Draws tiny textures and primitives into a 32 x 32 window and compares the pixels read back with
// the formula of each program. makeTile uploads chosen bytes, draw clears to a background and runs
// one paint callback, and expectPixel checks the returned image. Within a callback an image
// program goes through its Setup, DrawImageTile and Finish calls, and a Setup that returns false
// is followed by neither of the others. The stripe step arithmetic is tested without a window.
constexpr int kSize = 32;

// Owns the window and the two textures for one case. The textures live in the window's context, so
// whatever creates or destroys them has to make it current first. makeTile does so itself and lets
// it go again, while the callbacks given to draw run with it already current.
class DrawProgramsGL : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(win.showAndWait()); }
  void TearDown() override {
    if (win.widget()->MakeCurrent()) {
      // Some cases do not fill pattern, or either texture, so DestroyTexture also meets textures
      // as they were constructed.
      for (sTexture* t : {&tile, &pattern}) DestroyTexture(*t);
      win.widget()->Context()->monotoneCache.ReleaseAll();
      win.widget()->DoneCurrent();
    }
  }

  // A 2x2 texture of the format holding the bytes (row by row).
  void makeTile(sTexture& t, uint32_t format, const std::vector<uint8_t>& bytes, int width = 2, int height = 2,
                uint32_t wrap = kWrapClamp) {
    ASSERT_TRUE(win.widget()->MakeCurrent());
    SetupTexture(t, width, height, format, wrap, false, 0, 0);
    sTextureLock lock;
    ASSERT_TRUE(LockTexture(t, lock, false));
    // Derived from the data, not from the format: 4 bytes over 2 rows are 2 bytes a row for format
    // 0, 16 bytes are 8 a row for format 7. bytes must therefore hold whole rows.
    const std::size_t row = bytes.size() / std::size_t(height);
    // Copied row by row because the locked buffer's stride need not equal the row length.
    for (int y = 0; y < height; ++y) std::memcpy(lock.buffer + std::size_t(y) * lock.stride, &bytes[y * row], row);
    CreateTexture(t, lock);
    win.widget()->DoneCurrent();
  }

  // Paints background, then f, and returns the frame.
  QImage draw(const QColor& background, std::function<void(GPUWidget*)> f) {
    // Captures by copy, since the window keeps the painter and background may be a temporary of
    // the caller.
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

// Allows a difference of 1 per channel, for rounding in 8-bit blending.
void expectPixel(const QImage& img, int x, int y, int r, int g, int b) {
  const QColor c = img.pixelColor(x, y);
  EXPECT_NEAR(c.red(), r, 1) << x << "," << y;
  EXPECT_NEAR(c.green(), g, 1) << x << "," << y;
  EXPECT_NEAR(c.blue(), b, 1) << x << "," << y;
}

TEST_F(DrawProgramsGL, Program4ShowsBlackGreyWhite) {
  makeTile(tile, 0, {0, 128, 255, 0});
  const QImage img = draw(QColor(10, 200, 30), [&](GPUWidget* w) {
    // A failed ASSERT in a callback leaves just the callback; the frame is still read and the
    // pixel checks below still run.
    ASSERT_TRUE(SetupImageDraw4(w));
    DrawImageTile4(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw4(w);
  });
  expectPixel(img, 0, 0, 0, 0, 0);
  expectPixel(img, 1, 0, 128, 128, 128);
  expectPixel(img, 0, 1, 255, 255, 255);
  // Lies outside the 2 x 2 quad, so the background must be left as it was.
  expectPixel(img, 5, 5, 10, 200, 30);
}

TEST_F(DrawProgramsGL, Program0InterpolatesTileOverPattern) {
  // BGRA texels: opaque red, half green, clear blue, quarter white.
  makeTile(tile, 7, {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 255, 255, 255, 64});
  // One even grey, so that a difference between the pixels can come from the tile alone.
  makeTile(pattern, 7, {100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255});
  const QImage img = draw(Qt::black, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw0(w, &pattern));
    DrawImageTile0(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw0(w);
  });
  // The tile's colour i with alpha a over the pattern's p. For the half green texel, green is (255
  // x 128 + 100 x 127) / 255 = 178, and red and blue are 50.
  auto mix = [](int i, int a, int p) { return int(std::lround((i * a + p * (255 - a)) / 255.0)); };
  expectPixel(img, 0, 0, 255, 0, 0);
  expectPixel(img, 1, 0, mix(0, 128, 100), mix(255, 128, 100), mix(0, 128, 100));
  expectPixel(img, 0, 1, 100, 100, 100);
  expectPixel(img, 1, 1, mix(255, 64, 100), mix(255, 64, 100), mix(255, 64, 100));
}

TEST_F(DrawProgramsGL, Program1OpacityAndSkippedClearTiles) {
  // The alpha bytes are 0 on purpose: if format 6 took them into account, nothing would show. With
  // opacity 0.5, blue 200, green 100 and red 50 come out as 100, 50 and 25 over black.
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
  // Marks the tile as wholly transparent although its texels have colour. At full opacity they
  // would show, so a black pixel proves that the tile was skipped.
  tile.uniform = -1;
  img = draw(Qt::black, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw1(w, 6, 1.0f));
    DrawImageTile1(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw1(w);
  });
  expectPixel(img, 0, 0, 0, 0, 0);
  tile.uniform = 0;
}

// src over dst with coverage a, both 0..255, rounded.
int over(int src, double a, int dst) {
  // a is a fraction from 0 to 1: over(200, 0.5, 10) = 100 + 5 = 105.
  return int(std::lround(src * a + dst * (1.0 - a)));
}

// A 2x2 pattern of distinct opaque colours and a tile of alphas 255, 128,
// 0 and 64, drawn over a background that shows wherever coverage is short.
constexpr int kPattern[4][3] = {{200, 40, 10}, {30, 220, 90}, {0, 0, 250}, {120, 120, 120}};
constexpr int kTileAlpha[4] = {255, 128, 0, 64};
const QColor kBackground(10, 60, 110);

std::vector<uint8_t> patternBytes() {
  std::vector<uint8_t> b;
  // The table is in red, green, blue order and format 7 takes blue first, so the components are
  // swapped here.
  for (const auto& p : kPattern) b.insert(b.end(), {uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0]), 255});
  return b;
}
std::vector<uint8_t> tileAlphaBytes() {
  return {uint8_t(kTileAlpha[0]), uint8_t(kTileAlpha[1]), uint8_t(kTileAlpha[2]), uint8_t(kTileAlpha[3])};
}

TEST_F(DrawProgramsGL, Program2ShowsThePatternThroughTheTileAlpha) {
  makeTile(tile, 0, tileAlphaBytes());
  makeTile(pattern, 7, patternBytes());
  for (float o : {1.0f, 0.5f}) {
    SCOPED_TRACE(o);
    const QImage img = draw(kBackground, [&](GPUWidget* w) {
      ASSERT_TRUE(SetupImageDraw2(w, &pattern, o));
      DrawImageTile2(w, kQuad, kOrigin, kContent, &tile);
      FinishImageDraw2(w);
      // The widget must not keep pointing at the pattern once the program is finished.
      EXPECT_EQ(w->programPattern, nullptr);
    });
    for (int i = 0; i < 4; ++i) {
      // Tile alpha and opacity multiply. Alpha 128 at opacity 0.5 covers 0.251, so the red of
      // texel 1 is 30 x 0.251 + 10 x 0.749 = 15.
      const double a = kTileAlpha[i] / 255.0 * o;
      expectPixel(img, i % 2, i / 2, over(kPattern[i][0], a, kBackground.red()),
                  over(kPattern[i][1], a, kBackground.green()), over(kPattern[i][2], a, kBackground.blue()));
    }
    expectPixel(img, 5, 5, kBackground.red(), kBackground.green(), kBackground.blue());
  }
  // Invisible opacity draws nothing; a wholly transparent tile is skipped.
  QImage img = draw(kBackground, [&](GPUWidget* w) { EXPECT_FALSE(SetupImageDraw2(w, &pattern, 0.000005f)); });
  expectPixel(img, 0, 0, kBackground.red(), kBackground.green(), kBackground.blue());
  tile.uniform = -1;
  img = draw(kBackground, [&](GPUWidget* w) {
    ASSERT_TRUE(SetupImageDraw2(w, &pattern, 1.0f));
    DrawImageTile2(w, kQuad, kOrigin, kContent, &tile);
    FinishImageDraw2(w);
  });
  tile.uniform = 0;
  expectPixel(img, 0, 0, kBackground.red(), kBackground.green(), kBackground.blue());
}

TEST_F(DrawProgramsGL, Program5ColourOrPatternOverTheCoverage) {
  makeTile(tile, 0, tileAlphaBytes());
  makeTile(pattern, 7, patternBytes());
  struct Case {
    const char* name;
    QColor colour;
    bool useAlpha;
  } cases[] = {
      {"opaque red over the alpha", QColor(255, 0, 0, 255), true},
      {"half blue over the transparency", QColor(0, 0, 255, 128), false},
      {"clear colour: pattern over the transparency", QColor(0, 0, 0, 0), false},
      {"clear colour: pattern over the alpha", QColor(0, 0, 0, 0), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QImage img = draw(kBackground, [&](GPUWidget* w) {
      ASSERT_TRUE(SetupImageDraw5(w, &pattern, k.colour, k.useAlpha));
      DrawImageTile5(w, kQuad, kOrigin, kContent, &tile);
      FinishImageDraw5(w);
      EXPECT_EQ(w->programPattern, nullptr);
    });
    // A colour with alpha 0 does not mean an invisible draw here: it selects the pattern in place
    // of the colour.
    const bool patternForm = k.colour.alpha() == 0;
    for (int i = 0; i < 4; ++i) {
      const double ia = kTileAlpha[i] / 255.0;
      // Without useAlpha the coverage is turned round, so the opaque texel 0 shows pure background
      // and the clear texel 2 is covered most. Half blue on texel 1 covers 0.502 x 0.498 = 0.25,
      // which makes blue 146.
      const double c = k.useAlpha ? ia : 1.0 - ia;
      const double a = patternForm ? c : k.colour.alpha() / 255.0 * c;
      const int r = patternForm ? kPattern[i][0] : k.colour.red();
      const int g = patternForm ? kPattern[i][1] : k.colour.green();
      const int b = patternForm ? kPattern[i][2] : k.colour.blue();
      expectPixel(img, i % 2, i / 2, over(r, a, kBackground.red()), over(g, a, kBackground.green()),
                  over(b, a, kBackground.blue()));
    }
  }
}

// A 4x1 repeating texture drawn along a horizontal line: pixel x shows texel
// x mod 4 (its centre is 0.125 past the offset vertex), tinted by a colour
// that is neither white nor black, shifted by the animation time.
TEST_F(DrawProgramsGL, TexturedShapeTintsAndMovesWithTime) {
  constexpr int kTexel[4][3] = {{200, 100, 50}, {20, 40, 60}, {250, 250, 0}, {0, 128, 255}};
  std::vector<uint8_t> bytes;
  for (const auto& t : kTexel) bytes.insert(bytes.end(), {uint8_t(t[2]), uint8_t(t[1]), uint8_t(t[0]), 255});
  // The line is 30 pixels long and the texture 4 wide, so it has to repeat.
  makeTile(tile, 7, bytes, 4, 1, kWrapRepeat);
  struct Case {
    const char* name;
    QColor colour;
    int64_t time;
    int shift;  // texels
    bool redOnly;
  } cases[] = {
      {"white", Qt::white, 0, 0, false},
      {"black draws untinted", Qt::black, 0, 0, false},
      {"red keeps the red channel", QColor(255, 0, 0), 0, 0, true},
      {"12.5 s shifts by a quarter", Qt::white, 12500, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QImage img = draw(QColor(1, 2, 3), [&](GPUWidget* w) {
      // The cycle lasts 10 s, so 12.5 s stands at 2.5 s, a quarter of the way round: one texel of
      // four.
      w->animationTime = k.time;
      const float line[4] = {0, 5, 30, 5};
      DrawTexturedShape(w, line, 2, false, &tile, k.colour);
      w->animationTime = 0;
      // The unit and its texture matrix are back to their defaults.
      GLfloat m[16];
      glMatrixMode(GL_TEXTURE);
      glGetFloatv(GL_TEXTURE_MATRIX, m);
      // Back to the model-view matrix, so that the query does not redirect later matrix calls.
      glMatrixMode(GL_MODELVIEW);
      // Matrices are stored by columns, so element 12 is the shift along x, the one the animation
      // uses.
      EXPECT_EQ(m[12], 0.0f);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    });
    for (int x = 0; x < 24; ++x) {
      // Adding 4 keeps the index from going negative: pixel 0 with a shift of 1 takes texel 3.
      const auto& t = kTexel[(x - k.shift + 4) % 4];
      SCOPED_TRACE(x);
      expectPixel(img, x, 5, t[0], k.redOnly ? 0 : t[1], k.redOnly ? 0 : t[2]);
    }
    expectPixel(img, 3, 6, 1, 2, 3);
  }
}

// The stripes' march: 128 steps round the 10 s cycle, each 10000/128 ms
// (78 or 79 whole ms) long, and NextStripeStepTime lands on the first
// millisecond of the next one, across the cycle's end too.
TEST(StripeSteps, EveryStepOfTwoCyclesLastsItsShareAndIsFoundFromAnyTimeInIt) {
  int steps = 0;
  for (int64_t t = 0; t < 20000;) {
    // 10000 / 128 is 78.125, so step 1 starts at 79, the first whole millisecond past it. In a
    // cycle 16 steps last 79 ms and 112 last 78, which adds up to 10000.
    const int64_t next = NextStripeStepTime(t);
    SCOPED_TRACE(t);
    ASSERT_GT(next, t);
    EXPECT_TRUE(next - t == 78 || next - t == 79);
    EXPECT_EQ(StripeStep(next), (StripeStep(t) + 1) % 128);
    for (int64_t u = t; u < next; ++u) {
      // Step k holds while k/128 of the cycle has gone by and k+1 not yet.
      const int64_t k = StripeStep(u), gone = (u % 10000) * 128;
      // Both sides are multiplied by 128 to stay in whole numbers. At 78 ms gone is 9984, still
      // step 0; at 79 ms it is 10112, step 1.
      EXPECT_LE(k * 10000, gone);
      EXPECT_GT((k + 1) * 10000, gone);
      EXPECT_EQ(k, StripeStep(t));
      EXPECT_EQ(NextStripeStepTime(u), next);
    }
    ++steps;
    t = next;
  }
  // Two cycles of 128: no step is left out or counted twice where the first cycle ends.
  EXPECT_EQ(steps, 256);
  EXPECT_EQ(NextStripeStepTime(9999), 10000);
  EXPECT_EQ(StripeStep(10000), 0);
}

TEST_F(DrawProgramsGL, PieBlendsAtTheFillDepth) {
  const float centre[2] = {10, 10};
  // The rim repeats its first point to close the square, which covers pixels 4 to 15; hence 15 is
  // mixed below and 16 is not.
  const float rim[10] = {4, 4, 16, 4, 16, 16, 4, 16, 4, 4};
  const QColor back(0, 0, 255);
  // Blending is on for every pie: half red over blue mixes; alpha 0 draws nothing.
  QImage img = draw(back, [&](GPUWidget* w) {
    DrawPie(w, centre, rim, 5, QColor(255, 0, 0, 128));
    const float other[2] = {25, 25};
    const float otherRim[8] = {20, 20, 30, 20, 30, 30, 20, 20};
    DrawPie(w, other, otherRim, 4, QColor(255, 0, 0, 0));
    // DrawPie has to switch off again what it switched on, even when alpha 0 leaves nothing to
    // draw.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  });
  const double a = 128 / 255.0;
  for (int p : {4, 10, 15}) expectPixel(img, p, p, over(255, a, 0), 0, over(0, a, 255));
  expectPixel(img, 2, 2, 0, 0, 255);
  expectPixel(img, 16, 16, 0, 0, 255);
  expectPixel(img, 27, 24, 0, 0, 255);
  // As a mask shape on a mask cleared to 0 the pie lies at depth 1, so what
  // is drawn through the mask shows only outside it.
  img = draw(back, [&](GPUWidget* w) {
    // Cleared to 0, the mask lets drawing through everywhere except where a shape is put into it;
    // ClipMaskLimitsDrawing below clears to 1 and gets the opposite.
    BeginClipMask(w, true, 0.0f);
    EXPECT_EQ(w->fillDepth, -1.0f);
    DrawPie(w, centre, rim, 5, Qt::white);
    EndClipMask(w);
    const float all[8] = {0, 0, kSize, 0, kSize, kSize, 0, kSize};
    DrawArea(w, all, QColor(0, 255, 0));
    // The depth test that applies the mask outlives EndClipMask, so it is switched off after the
    // masked drawing.
    DisableDepthTest(w);
  });
  expectPixel(img, 10, 10, 0, 0, 255);
  expectPixel(img, 2, 2, 0, 255, 0);
  expectPixel(img, 20, 20, 0, 255, 0);
}

TEST_F(DrawProgramsGL, Program3ShowsTheAlphaAsGrey) {
  // The colour bytes are all 9, so a colour leaking into the result would show. Alpha 0 gives
  // black, not the background of 50: the program overwrites and does not blend.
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
  // Without the extension both draws would take the same path and the first expectation would not
  // hold.
  ASSERT_TRUE(caps->flags & kNV_blend_square);
  QImage img = draw(d, paint);
  // 1 - min(1, 2d)^256: 0 -> 255, 0.25 -> 255, 0.5 -> 0.
  expectPixel(img, 0, 0, 255, 255, 0);
  // Hides the extension from the program to force the plain inversion. The flag is put back right
  // after the draw, as the caps belong to the widget.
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
    // Area corners are edges between pixels: 2 to 6 by 2 to 4 fills columns 2 to 5 and rows 2 and
    // 3. A dot's vertex names the pixel itself.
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
  // The low 16 bits are the pattern, read from the lowest bit, so 0xF0F0 starts with four pixels
  // off. The bits above stretch it: 3 turns runs of 4 into runs of 12, and 0 acts like 1. An empty
  // pattern draws nothing.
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
  // Stronger than a plain inversion, which would give 191 for 64 and 55 for 200: dark components
  // go to full and bright ones to zero.
  expectPixel(img, 3, 5, 255, 255, 0);
  expectPixel(img, 3, 6, 0, 64, 200);
}

TEST_F(DrawProgramsGL, ClipMaskLimitsDrawing) {
  const QImage img = draw(Qt::black, [&](GPUWidget* w) {
    BeginClipMask(w, true, 1.0f);
    // The right and bottom edges are exclusive, so pixel 7 is drawn and pixel 8 is not.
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
