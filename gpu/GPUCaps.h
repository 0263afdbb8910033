#pragma once
// What the graphics driver of one screen offers, found once per screen by a
// throw-away context and kept for the life of the process.

#include "core/RefCounted.h"

#include <QString>

#include <cstdint>

class QScreen;

namespace Tavro::GPU {

// Extension flag bits.
enum : uint32_t {
  kNV_blend_square = 0x1,
  kEXT_blend_color = 0x2,
  kEXT_blend_minmax = 0x4,
  kEXT_blend_subtract = 0x8,
  kEXT_secondary_color = 0x10,
  kEXT_bgra = 0x20,
  kEXT_abgr = 0x40,
  kARB_multitexture = 0x80,
  kARB_texture_compression = 0x100,
  kARB_texture_border_clamp = 0x200,
  kSGIS_generate_mipmap = 0x400,
  kEXT_texture_filter_anisotropic = 0x800,
  kEXT_texture_env_add = 0x1000,
  kEXT_texture_env_dot3 = 0x2000,
  kARB_texture_env_dot3 = 0x4000,
  kARB_texture_env_combine = 0x8000,
  kEXT_texture_env_combine = 0x10000,
  kATI_texture_env_combine3 = 0x20000,
  kNV_texture_env_combine4 = 0x40000,
  kNV_register_combiners = 0x80000,
  kGLX_SGI_video_sync = 0x2000000,
  kGLX_EXT_swap_control = 0x4000000,
  kGLX_MESA_swap_control = 0x8000000,
};

// The extensions a drawing widget needs or uses.
constexpr uint32_t kRequiredCapsMask = 0xC018681;

class GPUCaps : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<GPUCaps>;

  explicit GPUCaps(int screenNumber = 0) : screen(screenNumber) {}
  ~GPUCaps() override = default;

  // Fills the record from a temporary context on its screen, testing only
  // the requested extensions.
  bool Init(uint32_t requestMask);
  uint32_t Flags() const { return flags; }
  QString LastError() const { return lastError; }
  void SetStatus(const QString& text, int newStatus) {
    lastError = text;
    status = newStatus;
  }

  // Tests one extension of the flag table against the list and resolves its
  // entry points in table order; true only when listed and all resolved.
  static bool LoadExtension(uint32_t bit, const char* extensionList, bool quiet);

  int32_t status = 0;
  int32_t screen = 0;
  QString version;
  QString vendor;
  QString renderer;
  int32_t maxTextureSize = -1;
  int32_t textureUnits = -1;
  int32_t maxAnisotropy = -1;
  bool formatSupported[8] = {};
  uint32_t flags = 0;
  QString lastError;
};

// The record of a screen, made on first use; -1 and invalid numbers give the
// primary screen.
GPUCaps* ScreenInfo(int screen);
// The screen number for the registry: -1 and invalid numbers (logged) give
// the primary screen.
int ValidScreenNumber(int screen);

// Whether name is one whole space-separated token of the list; logs the
// missing extension unless quiet.
bool ReportMissingExtension(const char* name, const char* extensionList, bool quiet);

// Logs "ERROR: ..." with the GL error code unless skipGlError; while the
// record is accepted the message also becomes its last error.
void ReportGLError(GPUCaps* caps, const QString& what, bool skipGlError);

struct sScreenDepth {
  int width = 0, height = 0, colorBits = 0, redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
};
sScreenDepth CheckScreenDepth(int screen);
// Channel sizes of a colour depth; false (sizes 0) for a depth without a row.
bool ChannelSizesOfDepth(int depth, sScreenDepth& out);

// -1 counts as 0; a number outside the screen list gives the primary screen.
QScreen* ScreenForNumber(int screen);

}  // namespace Tavro::GPU
