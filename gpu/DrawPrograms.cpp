/*
 * Draws tiles, masks and decoration shapes through fixed-function OpenGL. An image is drawn by
 * calling one program's set-up, then its tile function per tile, then its finish; a set-up that
 * returns false has changed no GL state and there is nothing to draw. Set-ups leave the pattern
 * and colour in the widget, where the tile and finish functions of the same program read them. A
 * clip mask is built in the depth buffer first, and later drawing passes only where its depth
 * equals the mask's. Helpers leave their texture unit selected, so the order of unit calls
 * matters.
 */
#include "gpu/DrawPrograms.h"

#include "gpu/GLEntryPoints.h"
#include "gpu/GPUCaps.h"
#include "gpu/GPUWidget.h"
#include "gpu/OGL.h"
#include "gpu/Texture.h"
#include "gpu/TextureFormat.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <GL/glext.h>

namespace Tavro::GPU {

namespace {
// A small fraction of a texel, taken off texture coordinates so that samples do not fall exactly
// on texel borders.
constexpr float kTexelShift = 0.033f;
// Moves points and line vertices off pixel borders, so that rounding picks the same pixel each
// time.
constexpr float kVertexOffset = 0.375f;
constexpr float kOpaque = 0.99999f;
// For an 8-bit colour only alpha 0 falls below this: alpha 1 is already 1/255, about 0.0039.
constexpr float kInvisible = 0.00001f;
// Eight squarings raise a value to the power 256, which drives all but the values nearest 1
// towards 0.
constexpr int kSquaringPasses = 8;
constexpr int64_t kStripePeriodMs = 10000;
// A cycle of moving stripes goes in whole steps, two texels of the 256-texel
// stripe texture each (12.8 steps a second): following the clock texel by
// texel would need twice the frames of an idle view, and a software GL
// driver wakes every one of its threads for each frame.
constexpr int64_t kStripeSteps = 128;

int64_t stripePhase(int64_t animationMs) {
  // The second modulo keeps negative times in range: -1 gives 9999, not -1.
  return (animationMs % kStripePeriodMs + kStripePeriodMs) % kStripePeriodMs;
}
// The low 16 bits of a stipple value are the line pattern; bits 16 to 23 hold its repeat factor.
constexpr uint32_t kPatternBits = 0xFFFF;

// Passes on the result of the unit before; on unit 0 that is the primary colour. It is also the
// base of the other set-ups, so unused arguments keep valid values.
const sCombineSetup kPrevious = {GL_REPLACE,   GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_PREVIOUS_ARB,
                                 GL_SRC_COLOR, GL_PREVIOUS_ARB, GL_SRC_COLOR, 1.0f};

sCombineSetup replace(uint32_t source, uint32_t operand) {
  sCombineSetup s = kPrevious;
  s.source0 = source;
  s.operand0 = operand;
  return s;
}
// Multiplies argument 0 by argument 1; argument 2 is not read.
sCombineSetup modulate(uint32_t s0, uint32_t o0, uint32_t s1, uint32_t o1) {
  sCombineSetup s = kPrevious;
  s.function = GL_MODULATE;
  s.source0 = s0;
  s.operand0 = o0;
  s.source1 = s1;
  s.operand1 = o1;
  return s;
}

GPUCaps* capsOf(GPUWidget* w) {
  return w->currentCaps ? w->currentCaps : w->Caps();
}

void selectUnit(int u) {
  // Without the multitexture entry point the single unit stays selected.
  if (GL().glActiveTextureARB) GL().glActiveTextureARB(GL_TEXTURE0_ARB + u);
}
void texCoord(int u, float s, float t) {
  if (GL().glMultiTexCoord2fARB)
    GL().glMultiTexCoord2fARB(GL_TEXTURE0_ARB + u, s, t);
  else
    glTexCoord2f(s, t);
}
// With a null texture this only selects and enables the unit, as the set-ups need; the tile
// functions bind the real texture later.
void bindOnUnit(int u, sTexture* t) {
  selectUnit(u);
  glEnable(GL_TEXTURE_2D);
  if (t) BindTexture(*t);
}
void envColour(float r, float g, float b, float a) {
  const GLfloat c[4] = {r, g, b, a};
  // Applies to the selected unit only, so the unit has to be chosen before the call.
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}
void envColour(const QColor& c) {
  envColour(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f, c.alpha() / 255.0f);
}
// Leaves unit u selected. Finishes that used both units therefore reset unit 1 first, so that
// later drawing finds unit 0 active.
void resetUnit(int u) {
  selectUnit(u);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}
void blendingOn() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With the GL_GREATER 0 function that FinishImageDraw4 puts back, the alpha test drops fully
  // transparent fragments before they are blended.
  glEnable(GL_ALPHA_TEST);
}
void blendingOff() {
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

// Texture coordinates of a tile's corners.
void tileCoords(const int content[2], const sTexture* t, float s[2], float tc[2]) {
  // The coordinates span the content, not the whole texture, which may be larger: 200 content
  // texels in a 256-texel texture run from about -0.0001 to 0.7811.
  const float tw = float(t->width), th = float(t->height);
  s[0] = -kTexelShift / tw;
  s[1] = (float(content[0]) - kTexelShift) / tw;
  tc[0] = -kTexelShift / th;
  tc[1] = (float(content[1]) - kTexelShift) / th;
}
void patternCoords(const float quad[8], const float origin[2], const sTexture* p, float s[2], float t[2]) {
  const float pw = float(p->width), ph = float(p->height);
  // Measured from a common origin, so the pattern runs on across neighbouring tiles instead of
  // restarting in each. The unit is one repeat: 100 pixels from the origin with an 8-texel pattern
  // is 12.5, less the shift. Only corners 0 and 2 are read, which are opposite each other.
  s[0] = std::fmod((quad[0] - origin[0]) / pw, pw) - kTexelShift / pw;
  t[0] = std::fmod((quad[1] - origin[1]) / ph, ph) - kTexelShift / ph;
  s[1] = std::fmod((quad[4] - origin[0]) / pw, pw) - kTexelShift / pw;
  t[1] = std::fmod((quad[5] - origin[1]) / ph, ph) - kTexelShift / ph;
}

// One strip through corners 0, 1, 3, 2 with coordinates for units 0 and,
// when given, 1 (corner i takes s index (i == 1 || i == 2), t index i >= 2).
void drawQuad(const float quad[8], const float* s0, const float* t0, const float* s1, const float* t1) {
  // The corners are stored in ring order, while a triangle strip needs them in zigzag order; 0, 1,
  // 2, 3 would fold the quad.
  static const int order[4] = {0, 1, 3, 2};
  glBegin(GL_TRIANGLE_STRIP);
  for (int i : order) {
    const int si = (i == 1 || i == 2) ? 1 : 0, ti = i >= 2 ? 1 : 0;
    texCoord(0, s0[si], t0[ti]);
    if (s1) texCoord(1, s1[si], t1[ti]);
    glVertex2f(quad[2 * i], quad[2 * i + 1]);
  }
  glEnd();
}

// The pattern is still bound to unit 0 from the set-up, so only the tile is bound here, on unit 1.
// The set-up must have stored a pattern in the widget.
void drawPatternTile(GPUWidget* w, const float quad[8], const float origin[2], const int content[2], sTexture* t) {
  float ps[2], pt[2], s[2], tc[2];
  patternCoords(quad, origin, w->programPattern, ps, pt);
  tileCoords(content, t, s, tc);
  bindOnUnit(1, t);
  drawQuad(quad, ps, pt, s, tc);
}
void drawPlainTile(const float quad[8], const int content[2], sTexture* t) {
  float s[2], tc[2];
  tileCoords(content, t, s, tc);
  bindOnUnit(0, t);
  drawQuad(quad, s, tc, nullptr, nullptr);
}

// Turns what is on screen into its black or white opposite under the shape. With white as the
// source, the first pass doubles the destination and clamps it, the squarings push whatever stayed
// below 1 towards 0, and the last pass inverts. A channel at 200 clamps to 1 and ends at 0; one at
// 100 becomes 0.784, falls to 0 and ends at 1. The callback runs up to ten times, so it must draw
// the same geometry each time and leave blending alone.
void contrastPasses(GPUWidget* w, void (*draw)(const void*), const void* arg) {
  glEnable(GL_BLEND);
  // Squaring uses the destination colour as its own factor, which needs this extension. Without it
  // the shape is only inverted, so mid grey stays close to mid grey.
  if (capsOf(w)->flags & kNV_blend_square) {
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    draw(arg);
    glBlendFunc(GL_ZERO, GL_DST_COLOR);
    for (int i = 0; i < kSquaringPasses; ++i) draw(arg);
  }
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
  draw(arg);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
}

float clampedAlpha(const QColor& c) {
  return std::clamp(c.alpha() / 255.0f, 0.0f, 1.0f);
}
void setColour(const QColor& c) {
  glColor4f(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f, clampedAlpha(c));
}
}  // namespace

// The alpha combiner accepts only alpha operands, so colour operands are translated. This lets
// kPrevious and setups derived from it serve for both halves.
void SetCombineAlphaARB(const sCombineSetup& a) {
  auto op = [](uint32_t o) -> GLint {
    return o == GL_SRC_COLOR ? GL_SRC_ALPHA : o == GL_ONE_MINUS_SRC_COLOR ? GL_ONE_MINUS_SRC_ALPHA : GLint(o);
  };
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GLint(a.function));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GLint(a.source0));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, op(a.operand0));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GLint(a.source1));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, op(a.operand1));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, GLint(a.source2));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA_ARB, op(a.operand2));
  glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, a.scale);
}

void SetCombineAlphaEXT(const sCombineSetup& a) {
  // The EXT tokens have the ARB values.
  SetCombineAlphaARB(a);
}

// Works on the selected unit and switches it to combine mode, so callers select the unit first and
// need not set the mode.
void SetCombine(GPUWidget* w, const sCombineSetup& rgb, const sCombineSetup& alpha) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GLint(rgb.function));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GLint(rgb.source0));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GLint(rgb.operand0));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GLint(rgb.source1));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GLint(rgb.operand1));
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GLint(rgb.source2));
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GLint(rgb.operand2));
  glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, rgb.scale);
  if (capsOf(w)->flags & kARB_texture_env_combine)
    SetCombineAlphaARB(alpha);
  else
    SetCombineAlphaEXT(alpha);
}

// Opens the mask: rectangles drawn until EndClipMask write depth but no colour. With clear false
// they add to the mask already there. Without a current context or a depth buffer nothing is
// changed.
void BeginClipMask(GPUWidget* w, bool clear, float depth) {
  OGL* ogl = w->currentContext;
  if (!ogl || ogl->format.depthBits == 0) return;
  // EndClipMask leaves depth writes off, and glClear obeys that mask, so writing has to come back
  // before the clear.
  glDepthMask(GL_TRUE);
  if (clear) {
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT | (ogl->format.stencilBits ? GL_STENCIL_BUFFER_BIT : 0));
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_NOTEQUAL);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Until EndClipMask sets it back to 0, DrawArea and DrawPie draw at this depth instead of the z
  // 0 of the mask rectangles.
  if (depth == 0.0f) w->fillDepth = -1.0f;
}

void DrawMaskRects(GPUWidget*, const std::vector<sMaskRect>& rects) {
  // The colour is not written while a mask is open, but the alpha test must be off: zero alpha
  // fails a GREATER 0 test, and no depth would be stored.
  glColor4f(0, 0, 0, 0);
  for (const sMaskRect& r : rects) {
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(r.left, r.top);
    glVertex2f(r.right, r.top);
    glVertex2f(r.left, r.bottom);
    glVertex2f(r.right, r.bottom);
    glEnd();
  }
}

void EndClipMask(GPUWidget* w) {
  // From here on, only fragments at the depth left by the mask are drawn, and depth writes stay
  // off so that drawing cannot alter the mask. Fill depth 0 matches the z of the mask rectangles.
  glDepthFunc(GL_EQUAL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  w->fillDepth = 0.0f;
}

void DisableDepthTest(GPUWidget*) {
  // The depth function stays at GL_EQUAL; the next BeginClipMask sets its own.
  glDisable(GL_DEPTH_TEST);
}

bool SetupImageDraw0(GPUWidget* w, sTexture* pattern) {
  w->programPattern = pattern;
  bindOnUnit(0, pattern);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  bindOnUnit(1, nullptr);
  // Interpolation weighs the tile against the pattern from unit 0 by the tile's alpha: at alpha
  // 0.25 a quarter comes from the tile and three quarters from the pattern. The mix happens in the
  // combiner, so no blending is needed.
  sCombineSetup rgb = {GL_INTERPOLATE_ARB, GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS_ARB,
                       GL_SRC_COLOR,       GL_TEXTURE, GL_SRC_ALPHA, 1.0f};
  SetCombine(w, rgb, kPrevious);
  selectUnit(0);
  return true;
}

bool SetupImageDraw1(GPUWidget* w, uint32_t tileFormat, float opacity) {
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  if (o < kInvisible) return false;
  bindOnUnit(0, nullptr);
  envColour(1, 1, 1, o);
  // The alpha is the texel's own when opaque, scaled by the opacity otherwise, or the opacity
  // alone for formats without alpha. Texel alpha 0.5 at opacity 0.5 gives 0.25.
  sCombineSetup alpha = replace(GL_TEXTURE, GL_SRC_ALPHA);
  if (o <= kOpaque)
    alpha = TextureFormatHasAlpha(tileFormat) ? modulate(GL_TEXTURE, GL_SRC_ALPHA, GL_CONSTANT_ARB, GL_SRC_ALPHA)
                                              : replace(GL_CONSTANT_ARB, GL_SRC_ALPHA);
  SetCombine(w, replace(GL_TEXTURE, GL_SRC_COLOR), alpha);
  blendingOn();
  return true;
}

bool SetupImageDraw2(GPUWidget* w, sTexture* pattern, float opacity) {
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  if (o < kInvisible) return false;
  w->programPattern = pattern;
  bindOnUnit(0, pattern);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  bindOnUnit(1, nullptr);
  envColour(1, 1, 1, o);
  // The colour comes from the pattern on unit 0; the tile contributes only its alpha, scaled by
  // the opacity.
  SetCombine(w, kPrevious,
             o == 1.0f ? replace(GL_TEXTURE, GL_SRC_ALPHA)
                       : modulate(GL_TEXTURE, GL_SRC_ALPHA, GL_CONSTANT_ARB, GL_SRC_ALPHA));
  selectUnit(0);
  blendingOn();
  return true;
}

bool SetupImageDraw3(GPUWidget* w) {
  bindOnUnit(0, nullptr);
  envColour(1, 1, 1, 1);
  // Shows the tile's alpha channel as an opaque grey image, with no blending.
  SetCombine(w, replace(GL_TEXTURE, GL_SRC_ALPHA), replace(GL_CONSTANT_ARB, GL_SRC_ALPHA));
  return true;
}

bool SetupImageDraw4(GPUWidget* w) {
  bindOnUnit(0, nullptr);
  // The constant colour is left open here because DrawImageTile4 changes it for each pass; the
  // texture supplies the alpha that its passes test.
  SetCombine(w, replace(GL_CONSTANT_ARB, GL_SRC_COLOR), replace(GL_TEXTURE, GL_SRC_ALPHA));
  glEnable(GL_ALPHA_TEST);
  return true;
}

bool SetupImageDraw5(GPUWidget* w, sTexture* pattern, const QColor& colour, bool useAlpha) {
  // Kept because the tile and finish functions repeat the alpha test below to learn which branch
  // was set up.
  w->programColour = colour;
  // Without useAlpha the coverage is inverted: texel alpha 0 is then covered fully, and a colour
  // of alpha 128 lands there at about 0.5.
  const uint32_t coverage = useAlpha ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
  // A colour with no alpha stands for the pattern, which then takes both units; a visible colour
  // needs unit 0 only.
  if (clampedAlpha(colour) < kInvisible) {
    w->programPattern = pattern;
    bindOnUnit(0, pattern);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    bindOnUnit(1, nullptr);
    SetCombine(w, kPrevious, replace(GL_TEXTURE, coverage));
    selectUnit(0);
  } else {
    bindOnUnit(0, nullptr);
    envColour(colour);
    SetCombine(w, replace(GL_CONSTANT_ARB, GL_SRC_COLOR),
               modulate(GL_TEXTURE, coverage, GL_CONSTANT_ARB, GL_SRC_ALPHA));
  }
  blendingOn();
  return true;
}

bool SetupImageDraw6(GPUWidget* w) {
  bindOnUnit(0, nullptr);
  // The texture's alpha goes to colour as well, so full coverage gives the white source
  // contrastPasses counts on. The blend function is set there, pass by pass.
  SetCombine(w, replace(GL_TEXTURE, GL_SRC_ALPHA), replace(GL_TEXTURE, GL_SRC_ALPHA));
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  return true;
}

void DrawImageTile0(GPUWidget* w, const float quad[8], const float origin[2], const int c[2], sTexture* t) {
  drawPatternTile(w, quad, origin, c, t);
}

void DrawImageTile1(GPUWidget*, const float quad[8], const float*, const int c[2], sTexture* t) {
  // Programs 1, 2 and 6 leave out tiles with a negative uniform value; the other programs draw
  // every tile.
  if (t->uniform < 0) return;
  drawPlainTile(quad, c, t);
}

void DrawImageTile2(GPUWidget* w, const float quad[8], const float origin[2], const int c[2], sTexture* t) {
  if (t->uniform < 0) return;
  drawPatternTile(w, quad, origin, c, t);
}

void DrawImageTile3(GPUWidget*, const float quad[8], const float*, const int c[2], sTexture* t) {
  drawPlainTile(quad, c, t);
}

void DrawImageTile4(GPUWidget*, const float quad[8], const float*, const int c[2], sTexture* t) {
  struct Pass {
    float grey;
    GLenum func;
    float ref;
  } passes[] = {{128.0f / 255.0f, GL_ALWAYS, 0.0f}, {0.0f, GL_EQUAL, 0.0f}, {1.0f, GL_EQUAL, 1.0f}};
  float s[2], tc[2];
  tileCoords(c, t, s, tc);
  bindOnUnit(0, t);
  for (const Pass& p : passes) {
    envColour(p.grey, p.grey, p.grey, 1.0f);
    glAlphaFunc(p.func, p.ref);
    drawQuad(quad, s, tc, nullptr, nullptr);
  }
}

void DrawImageTile5(GPUWidget* w, const float quad[8], const float origin[2], const int c[2], sTexture* t) {
  if (clampedAlpha(w->programColour) < kInvisible)
    drawPatternTile(w, quad, origin, c, t);
  else
    drawPlainTile(quad, c, t);
}

void DrawImageTile6(GPUWidget* w, const float quad[8], const float*, const int c[2], sTexture* t) {
  if (t->uniform < 0) return;
  float s[2], tc[2];
  tileCoords(c, t, s, tc);
  bindOnUnit(0, t);
  // The callback is a plain function pointer and cannot capture, so its arguments travel in this
  // struct, which lives until the passes are done.
  struct Args {
    const float* quad;
    float* s;
    float* t;
  } args{quad, s, tc};
  // All passes finish on one tile before the next begins, so tiles must not overlap: a shared
  // pixel would be inverted twice.
  contrastPasses(
      w,
      [](const void* a) {
        auto* p = static_cast<const Args*>(a);
        drawQuad(p->quad, p->s, p->t, nullptr, nullptr);
      },
      &args);
  glEnable(GL_BLEND);  // the program keeps blending on until its finish
}

void FinishImageDraw0(GPUWidget* w) {
  resetUnit(1);
  resetUnit(0);
  w->programPattern = nullptr;
}

void FinishImageDraw1(GPUWidget*) {
  resetUnit(0);
  blendingOff();
}

void FinishImageDraw2(GPUWidget* w) {
  resetUnit(1);
  resetUnit(0);
  blendingOff();
  w->programPattern = nullptr;
}

void FinishImageDraw3(GPUWidget*) {
  // The combiner mode stays as it was; every image set-up and DrawTexturedShape installs its own.
  selectUnit(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void FinishImageDraw4(GPUWidget* w) {
  FinishImageDraw3(w);
  // The third pass of DrawImageTile4 leaves an equality test behind. No other function here sets
  // the alpha function, so later blending would inherit it.
  glAlphaFunc(GL_GREATER, 0.0f);
  glDisable(GL_ALPHA_TEST);
}

void FinishImageDraw5(GPUWidget* w) {
  // Unit 1 was used only in the pattern case, recognised by the same test as in the set-up.
  if (clampedAlpha(w->programColour) < kInvisible) resetUnit(1);
  resetUnit(0);
  blendingOff();
  w->programPattern = nullptr;
}

void FinishImageDraw6(GPUWidget*) {
  resetUnit(0);
  blendingOff();
}

namespace {
// Arguments of drawOffsetVertices in the form contrastPasses can hand on; count is in points, each
// an x, y pair.
struct sPointsArgs {
  const float* points;
  std::size_t count;
  GLenum primitive;
};
void drawOffsetVertices(const void* a) {
  auto* p = static_cast<const sPointsArgs*>(a);
  glBegin(p->primitive);
  for (std::size_t i = 0; i < p->count; ++i)
    glVertex2f(p->points[2 * i] + kVertexOffset, p->points[2 * i + 1] + kVertexOffset);
  glEnd();
}
// False when the stipple draws nothing.
bool beginLines(uint32_t stipple, float width) {
  const uint32_t pattern = stipple & kPatternBits;
  // Returns before any state is changed, so a caller that gets false need not call endLines.
  if (pattern == 0) return false;
  glLineWidth(width);
  if (pattern != kPatternBits) {
    // 0x0003F0F0 is pattern 0xF0F0 with each bit repeated 3 times; a factor of 0 counts as 1. A
    // full pattern is a solid line and leaves stippling off.
    const uint32_t factor = (stipple >> 16) & 0xFF;
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(GLint(factor ? factor : 1), GLushort(pattern));
  }
  return true;
}
void endLines() {
  glLineWidth(1.0f);
  glDisable(GL_LINE_STIPPLE);
}
// Blending and alpha test around drawing with a translucent colour.
struct TranslucentScope {
  bool on;
  explicit TranslucentScope(float alpha) : on(alpha < 1.0f) {
    if (on) blendingOn();
  }
  ~TranslucentScope() {
    if (on) blendingOff();
  }
};
}  // namespace

void DrawDots(GPUWidget*, const float* points, std::size_t count, const QColor& colour, float) {
  if (clampedAlpha(colour) < kInvisible) return;
  setColour(colour);
  TranslucentScope scope(clampedAlpha(colour));
  sPointsArgs a{points, count, GL_POINTS};
  drawOffsetVertices(&a);
}

void DrawDotsContrast(GPUWidget* w, const float* points, std::size_t count, float) {
  // The doubling pass multiplies by the source colour, so it has to be white.
  glColor4f(1, 1, 1, 1);
  sPointsArgs a{points, count, GL_POINTS};
  contrastPasses(w, drawOffsetVertices, &a);
}

void DrawLines(GPUWidget*, const float* points, std::size_t count, bool strip, const QColor& colour, uint32_t stipple,
               float width) {
  // The empty stipple is refused before any state is set, which is why the result of beginLines
  // can be ignored below.
  if (clampedAlpha(colour) < kInvisible || (stipple & kPatternBits) == 0) return;
  setColour(colour);
  TranslucentScope scope(clampedAlpha(colour));
  beginLines(stipple, width);
  sPointsArgs a{points, count, GLenum(strip ? GL_LINE_STRIP : GL_LINES)};
  drawOffsetVertices(&a);
  endLines();
}

void DrawLinesContrast(GPUWidget* w, const float* points, std::size_t count, bool strip, uint32_t stipple,
                       float width) {
  if (!beginLines(stipple, width)) return;
  glColor4f(1, 1, 1, 1);
  sPointsArgs a{points, count, GLenum(strip ? GL_LINE_STRIP : GL_LINES)};
  contrastPasses(w, drawOffsetVertices, &a);
  endLines();
}

void DrawTexturedShape(GPUWidget* w, const float* points, std::size_t count, bool strip, sTexture* t,
                       const QColor& colour) {
  if (clampedAlpha(colour) < kInvisible) return;
  bindOnUnit(0, t);
  // Pure white and pure black show the texture unchanged; any other colour is multiplied into it.
  const bool white = colour.red() == 255 && colour.green() == 255 && colour.blue() == 255;
  const bool black = colour.red() == 0 && colour.green() == 0 && colour.blue() == 0;
  if (!white && !black) {
    envColour(colour);
    SetCombine(w, modulate(GL_TEXTURE, GL_SRC_COLOR, GL_CONSTANT_ARB, GL_SRC_COLOR), replace(GL_TEXTURE, GL_SRC_ALPHA));
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // Slides the stripes through the texture matrix: at 2500 ms the step is 32 of 128, a shift of a
  // quarter texture.
  glTranslatef(-float(StripeStep(w->animationTime)) / float(kStripeSteps), 0.0f, 0.0f);
  glMatrixMode(GL_MODELVIEW);
  const float tw = float(t->width), th = float(t->height);
  glBegin(strip ? GL_LINE_STRIP : GL_LINES);
  for (std::size_t i = 0; i < count; ++i) {
    const float x = points[2 * i], y = points[2 * i + 1];
    texCoord(0, x / tw, y / th);
    glVertex2f(x + kVertexOffset, y + kVertexOffset);
  }
  glEnd();
  resetUnit(0);
  // The matrix must return to identity, or later textured drawing on this unit would be shifted
  // too.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

int64_t StripeStep(int64_t animationMs) {
  // Rounds down to a step from 0 to 127: 100 ms gives 1.28, so step 1.
  return stripePhase(animationMs) * kStripeSteps / kStripePeriodMs;
}

int64_t NextStripeStepTime(int64_t animationMs) {
  const int64_t phase = stripePhase(animationMs);
  const int64_t next = StripeStep(animationMs) + 1;
  // The first whole millisecond at which the step reaches next.
  return animationMs - phase + (next * kStripePeriodMs + kStripeSteps - 1) / kStripeSteps;
}

void DrawArea(GPUWidget* w, const float quad[8], const QColor& colour) {
  if (clampedAlpha(colour) < kInvisible) return;
  setColour(colour);
  TranslucentScope scope(clampedAlpha(colour));
  static const int order[4] = {0, 1, 3, 2};
  glBegin(GL_TRIANGLE_STRIP);
  // Uses the fill depth so that the area can meet the equality test of a finished clip mask.
  for (int i : order) glVertex3f(quad[2 * i], quad[2 * i + 1], w->fillDepth);
  glEnd();
}

void DrawPie(GPUWidget* w, const float centre[2], const float* rim, std::size_t count, const QColor& colour) {
  if (clampedAlpha(colour) < kInvisible) return;
  setColour(colour);
  blendingOn();
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(centre[0], centre[1], w->fillDepth);
  // The fan is not closed here; a full disc needs its first rim point repeated at the end.
  for (std::size_t i = 0; i < count; ++i) glVertex3f(rim[2 * i], rim[2 * i + 1], w->fillDepth);
  glEnd();
  blendingOff();
}

}  // namespace Tavro::GPU
