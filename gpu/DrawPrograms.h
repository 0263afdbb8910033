#pragma once
// The fixed-function drawing of the view: depth-buffer clip masks, seven
// image programs (set-up, tile, finish) on two texture units, and the
// primitives of decoration shapes, plain and in contrast.

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::GPU {

class GPUWidget;
struct sTexture;

struct sCombineSetup {
  uint32_t function, source0, operand0, source1, operand1, source2, operand2;
  float scale;
};

struct sMaskRect {
  float left, top, right, bottom;
};

void SetCombineAlphaARB(const sCombineSetup& alpha);
void SetCombineAlphaEXT(const sCombineSetup& alpha);
// Programs the selected unit's combiner from a colour and an alpha half.
void SetCombine(GPUWidget* w, const sCombineSetup& rgb, const sCombineSetup& alpha);

void BeginClipMask(GPUWidget* w, bool clear, float depth);
void DrawMaskRects(GPUWidget* w, const std::vector<sMaskRect>& rects);
void EndClipMask(GPUWidget* w);
void DisableDepthTest(GPUWidget* w);

bool SetupImageDraw0(GPUWidget* w, sTexture* pattern);
bool SetupImageDraw1(GPUWidget* w, uint32_t tileFormat, float opacity);
bool SetupImageDraw2(GPUWidget* w, sTexture* pattern, float opacity);
bool SetupImageDraw3(GPUWidget* w);
bool SetupImageDraw4(GPUWidget* w);
bool SetupImageDraw5(GPUWidget* w, sTexture* pattern, const QColor& colour, bool useAlpha);
bool SetupImageDraw6(GPUWidget* w);

void DrawImageTile0(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile1(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile2(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile3(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile4(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile5(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);
void DrawImageTile6(GPUWidget* w, const float quad[8], const float origin[2], const int contentSize[2], sTexture* t);

void FinishImageDraw0(GPUWidget* w);
void FinishImageDraw1(GPUWidget* w);
void FinishImageDraw2(GPUWidget* w);
void FinishImageDraw3(GPUWidget* w);
void FinishImageDraw4(GPUWidget* w);
void FinishImageDraw5(GPUWidget* w);
void FinishImageDraw6(GPUWidget* w);

void DrawDots(GPUWidget* w, const float* points, std::size_t count, const QColor& colour, float width);
void DrawDotsContrast(GPUWidget* w, const float* points, std::size_t count, float width);
void DrawLines(GPUWidget* w, const float* points, std::size_t count, bool strip, const QColor& colour, uint32_t stipple,
               float width);
void DrawLinesContrast(GPUWidget* w, const float* points, std::size_t count, bool strip, uint32_t stipple, float width);
void DrawTexturedShape(GPUWidget* w, const float* points, std::size_t count, bool strip, sTexture* t,
                       const QColor& colour);
// DrawTexturedShape moves its pattern in whole steps: the step shown at an
// animation time, and the first time after it that shows the next one.
int64_t StripeStep(int64_t animationMs);
int64_t NextStripeStepTime(int64_t animationMs);
void DrawArea(GPUWidget* w, const float quad[8], const QColor& colour);
void DrawPie(GPUWidget* w, const float centre[2], const float* rim, std::size_t count, const QColor& colour);

}  // namespace Tavro::GPU
