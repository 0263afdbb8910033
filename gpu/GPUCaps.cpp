/*
 * Probes what the OpenGL driver of a screen offers and keeps the answer in one record per screen
 * number. Init makes a temporary context, reads strings and limits, tests the requested extensions
 * and tries the texture formats. An extension passes through LoadExtension, which checks the
 * driver's list with ReportMissingExtension and then fills the shared GL() table. ScreenInfo
 * creates a record without probing it, so its fields hold their defaults until Init has run. The
 * other functions map screen numbers, split a colour depth into channels and log GL errors.
 */
#include "gpu/GPUCaps.h"

#include "cmm/X11Access.h"
#include "gpu/GLEntryPoints.h"
#include "gpu/GPULog.h"
#include "gpu/TempContext.h"
#include "gpu/TextureFormat.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace Tavro::GPU {

namespace {

// One row of the extension table: flag bit, exact token in the driver's list, and slots to fill.
// The longest row, the register combiners, uses 13 of the 14 entries; unused ones are zeroed, and
// their null name stops the loop in LoadExtension.
struct sExtension {
  uint32_t bit;
  const char* name;
  // Offsets of the entry-point slots in the table, with their names; ends
  // with a null name.
  struct Entry {
    const char* name;
    size_t offset;
  } entries[14];
};

// Makes the lookup name and the slot offset from one identifier, so the two cannot drift apart.
#define GPU_ENTRY(fn) \
  { #fn, offsetof(sGLEntryPoints, fn) }

// A row with empty braces has no functions to resolve, so being listed by the driver is enough for
// it to load. Rows are found by bit, so their order does not matter.
const sExtension kExtensions[] = {
    {kNV_blend_square, "GL_NV_blend_square", {}},
    {kEXT_blend_color, "GL_EXT_blend_color", {GPU_ENTRY(glBlendColorEXT)}},
    {kEXT_blend_minmax, "GL_EXT_blend_minmax", {GPU_ENTRY(glBlendEquationEXT)}},
    {kEXT_blend_subtract, "GL_EXT_blend_subtract", {}},
    {kEXT_secondary_color,
     "GL_EXT_secondary_color",
     {GPU_ENTRY(glSecondaryColorPointerEXT), GPU_ENTRY(glSecondaryColor3fEXT), GPU_ENTRY(glSecondaryColor3fvEXT)}},
    {kEXT_bgra, "GL_EXT_bgra", {}},
    {kEXT_abgr, "GL_EXT_abgr", {}},
    {kARB_multitexture,
     "GL_ARB_multitexture",
     {GPU_ENTRY(glActiveTextureARB), GPU_ENTRY(glClientActiveTextureARB), GPU_ENTRY(glMultiTexCoord1fARB),
      GPU_ENTRY(glMultiTexCoord1fvARB), GPU_ENTRY(glMultiTexCoord2fARB), GPU_ENTRY(glMultiTexCoord2fvARB),
      GPU_ENTRY(glMultiTexCoord3fARB), GPU_ENTRY(glMultiTexCoord3fvARB), GPU_ENTRY(glMultiTexCoord4fARB),
      GPU_ENTRY(glMultiTexCoord4fvARB)}},
    {kARB_texture_compression,
     "GL_ARB_texture_compression",
     {GPU_ENTRY(glCompressedTexImage3DARB), GPU_ENTRY(glCompressedTexImage2DARB), GPU_ENTRY(glCompressedTexImage1DARB),
      GPU_ENTRY(glCompressedTexSubImage3DARB), GPU_ENTRY(glCompressedTexSubImage2DARB),
      GPU_ENTRY(glCompressedTexSubImage1DARB), GPU_ENTRY(glGetCompressedTexImageARB)}},
    {kARB_texture_border_clamp, "GL_ARB_texture_border_clamp", {}},
    {kSGIS_generate_mipmap, "GL_SGIS_generate_mipmap", {}},
    {kEXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic", {}},
    {kEXT_texture_env_add, "GL_EXT_texture_env_add", {}},
    {kEXT_texture_env_dot3, "GL_EXT_texture_env_dot3", {}},
    {kARB_texture_env_dot3, "GL_ARB_texture_env_dot3", {}},
    {kARB_texture_env_combine, "GL_ARB_texture_env_combine", {}},
    {kEXT_texture_env_combine, "GL_EXT_texture_env_combine", {}},
    {kATI_texture_env_combine3, "GL_ATI_texture_env_combine3", {}},
    {kNV_texture_env_combine4, "GL_NV_texture_env_combine4", {}},
    {kNV_register_combiners,
     "GL_NV_register_combiners",
     {GPU_ENTRY(glCombinerParameterfvNV), GPU_ENTRY(glCombinerParameterivNV), GPU_ENTRY(glCombinerParameterfNV),
      GPU_ENTRY(glCombinerParameteriNV), GPU_ENTRY(glCombinerInputNV), GPU_ENTRY(glCombinerOutputNV),
      GPU_ENTRY(glFinalCombinerInputNV), GPU_ENTRY(glGetCombinerInputParameterfvNV),
      GPU_ENTRY(glGetCombinerInputParameterivNV), GPU_ENTRY(glGetCombinerOutputParameterfvNV),
      GPU_ENTRY(glGetCombinerOutputParameterivNV), GPU_ENTRY(glGetFinalCombinerInputParameterfvNV),
      GPU_ENTRY(glGetFinalCombinerInputParameterivNV)}},
    {kGLX_SGI_video_sync, "GLX_SGI_video_sync", {GPU_ENTRY(glXGetVideoSyncSGI), GPU_ENTRY(glXWaitVideoSyncSGI)}},
    {kGLX_EXT_swap_control, "GLX_EXT_swap_control", {GPU_ENTRY(glXSwapIntervalEXT)}},
    {kGLX_MESA_swap_control, "GLX_MESA_swap_control", {GPU_ENTRY(glXSwapIntervalMESA)}},
};
#undef GPU_ENTRY

// Compares for equality, so the argument must be a single flag; a mask of several bits finds no
// row and gives null.
const sExtension* findExtension(uint32_t bit) {
  for (const sExtension& e : kExtensions)
    if (e.bit == bit) return &e;
  return nullptr;
}

// Holds a counted pointer per screen number. Nothing here erases an entry, which is what keeps the
// raw pointers handed out by ScreenInfo usable.
std::map<int, GPUCaps::ptr_t>& registry() {
  static std::map<int, GPUCaps::ptr_t> map;
  return map;
}

// indexOf gives -1 when there is no primary screen, and the lower bound turns that into 0.
int primaryScreenNumber() {
  return std::max(0, int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen())));
}

// Runs the loader of a bit when it was requested and records it when found.
void loadIf(uint32_t request, uint32_t bit, const char* list, bool quiet, uint32_t& flags) {
  // The request is tested first, so an extension nobody asked for is neither looked up nor logged
  // as missing.
  if ((request & bit) && GPUCaps::LoadExtension(bit, list, quiet)) flags |= bit;
}

// glGetString gives null on an error, which becomes a null QString here.
QString glText(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

}  // namespace

// Despite its name, ReportMissingExtension returns true when the extension is present. A slot is
// written before its pointer is tested, so a failed lookup leaves earlier slots of the row filled
// and later ones untouched. Callers should therefore rely on the flag bit, not on a single slot,
// to know that the whole extension loaded.
bool GPUCaps::LoadExtension(uint32_t bit, const char* extensionList, bool quiet) {
  const sExtension* e = findExtension(bit);
  if (!e || !ReportMissingExtension(e->name, extensionList, quiet)) return false;
  char* base = reinterpret_cast<char*>(&GL());
  for (const sExtension::Entry& entry : e->entries) {
    if (!entry.name) break;
    GLFunction fn = GetProcAddress(entry.name);
    *reinterpret_cast<GLFunction*>(base + entry.offset) = fn;
    if (!fn) return false;
  }
  return true;
}

// Compares whole tokens, length first, so a longer name with the same beginning does not match.
// Searching "GL_EXT_bgrax GL_EXT_bgra" for the 11 characters of GL_EXT_bgra passes over the first
// token, which has 12, and matches the second. A null list counts as empty.
bool ReportMissingExtension(const char* name, const char* extensionList, bool quiet) {
  const size_t n = std::strlen(name);
  const char* p = extensionList ? extensionList : "";
  while (*p) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    // Trailing spaces leave an empty token here; the test on n keeps an empty name from matching
    // it.
    if (size_t(end - p) == n && n > 0 && std::strncmp(p, name, n) == 0) return true;
    p = end;
  }
  if (!quiet) qCCritical(DataView::logCategory(), "OGL extention '%s' not found\n", name);
  return false;
}

// A failure leaves status at -1. The extension bits are gathered in a local and stored together
// with status 1 at the end, so status must be checked before the other fields are believed.
bool GPUCaps::Init(uint32_t request) {
  status = -1;
  version.clear();
  vendor.clear();
  renderer.clear();
  lastError.clear();
  for (bool& f : formatSupported) f = false;

  // The GL queries below need a current context, so this one has to live until the last of them is
  // done.
  std::unique_ptr<QGLTempContext> temp = CreateTempContext(screen);
  if (!temp) return false;

  const GLubyte* ext = glGetString(GL_EXTENSIONS);
  if (!ext) {
    qCCritical(DataView::logCategory(), "Problems getting GL extension string using glGetString\n");
    return false;
  }
  const char* list = reinterpret_cast<const char*>(ext);
  version = glText(GL_VERSION);
  vendor = glText(GL_VENDOR);
  renderer = glText(GL_RENDERER);

  uint32_t f = 0;
  QScreen* qs = ScreenForNumber(screen);
  // GLX extensions are listed per X screen and not in the GL string, so they need a list of their
  // own. Without an X display their bits stay clear.
  if (Display* dpy = DataStorage::x11ScreenDisplay(qs)) {
    const char* glxList = glXQueryExtensionsString(dpy, DataStorage::x11ScreenNumber(qs));
    for (uint32_t bit : {kGLX_SGI_video_sync, kGLX_EXT_swap_control, kGLX_MESA_swap_control})
      loadIf(request, bit, glxList, false, f);
  }
  for (uint32_t bit : {kNV_blend_square, kEXT_blend_color, kEXT_blend_minmax, kEXT_blend_subtract, kEXT_secondary_color,
                       kEXT_bgra, kEXT_abgr})
    loadIf(request, bit, list, false, f);

  GLint value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  maxTextureSize = value;
  textureUnits = 1;
  if ((request & kARB_multitexture) && LoadExtension(kARB_multitexture, list, false)) {
    f |= kARB_multitexture;
    // A failed query leaves the variable unchanged, so the preset keeps the count at one unit.
    value = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    textureUnits = value;
  }
  for (uint32_t bit : {kARB_texture_compression, kARB_texture_border_clamp, kSGIS_generate_mipmap})
    loadIf(request, bit, list, false, f);
  // An anisotropy of 1 means plain filtering, and it stays so when the extension was not requested
  // or not found.
  maxAnisotropy = 1;
  if ((request & kEXT_texture_filter_anisotropic) && LoadExtension(kEXT_texture_filter_anisotropic, list, false)) {
    f |= kEXT_texture_filter_anisotropic;
    value = 1;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    maxAnisotropy = value;
  }

  const bool wantExt = request & kEXT_texture_env_combine;
  const bool wantArb = request & kARB_texture_env_combine;
  if (wantExt || wantArb) {
    const bool quiet = !(wantExt && wantArb);
    loadIf(request, kEXT_texture_env_combine, list, quiet, f);
    loadIf(request, kARB_texture_env_combine, list, quiet, f);
    if (wantExt && wantArb && !(f & (kEXT_texture_env_combine | kARB_texture_env_combine)))
      qCCritical(DataView::logCategory(), "OGL extention XXX_texture_env_combine not found\n");
  }
  for (uint32_t bit : {kEXT_texture_env_add, kEXT_texture_env_dot3, kARB_texture_env_dot3, kATI_texture_env_combine3,
                       kNV_texture_env_combine4, kNV_register_combiners})
    loadIf(request, bit, list, false, f);

  // A proxy upload stores no image; the driver just works out whether it would accept one of 16 by
  // 16. A width read back as 0 means the format was refused. The count must not exceed the 8
  // elements of formatSupported.
  for (uint32_t code = 0; code < kTextureFormatCount; ++code) {
    if (code == 6) continue;  // never probed: its data goes up as format 7
    const sTextureFormatInfo& info = TextureFormatInfo(code);
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GLint(info.internalFormat), 16, 16, 0, info.pixelFormat, info.pixelType,
                 nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    formatSupported[code] = width != 0;
  }
  // Refused formats can raise GL errors, and a call to glGetError clears one flag, so it is
  // repeated until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Overrides the probe for formats 0 to 2. The comparison is exact, so a longer renderer name
  // that contains this word does not count.
  if (renderer == QLatin1String("Generic")) formatSupported[0] = formatSupported[1] = formatSupported[2] = false;

  status = 1;
  flags = f;
  temp.reset();
  return true;
}

// The count is at least 1, so number 0 stays valid with an empty screen list. With two screens, 1
// is returned as it is, 2 and -2 are logged and replaced by the primary number, and -1 is replaced
// silently.
int ValidScreenNumber(int screen) {
  const int count = std::max(1, int(QGuiApplication::screens().size()));
  if (screen != -1 && (screen < 0 || screen >= count)) {
    qCCritical(DataView::logCategory(), "Invalid screenNum: %d, switch to parimary screenNum\n", screen);
    return primaryScreenNumber();
  }
  return screen == -1 ? primaryScreenNumber() : screen;
}

// The registry keeps the reference, so the caller must not delete the result. A record made here
// has status 0, neither accepted nor failed.
GPUCaps* ScreenInfo(int screen) {
  const int n = ValidScreenNumber(screen);
  GPUCaps::ptr_t& slot = registry()[n];
  if (!slot) slot = makePtr<GPUCaps>(n);
  return slot.get();
}

// Reading the GL error also clears it. An error of 1280 is appended to the text as "[ 0x500 ]".
void ReportGLError(GPUCaps* caps, const QString& what, bool skipGlError) {
  QString suffix;
  if (!skipGlError) {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) suffix = QStringLiteral("[ 0x%1 ]").arg(code, 0, 16);
  }
  QString message;
  if (caps && caps->status > 0) {
    // The arguments are substituted in one pass, so a percent sign with a digit inside the text is
    // not expanded again.
    message = QStringLiteral("ERROR: %1%2\nVideocard: %3 ( %4 : %5 )\n")
                  .arg(what, suffix, caps->vendor, caps->renderer, caps->version);
    caps->lastError = message;
  } else {
    // lastError is left alone here, so a reason stored earlier for refusing the card survives for
    // GPUWidget::paintEvent to show.
    message = QStringLiteral("ERROR: %1%2\n").arg(what, suffix);
  }
  qCCritical(DataView::logCategory()).noquote() << message;
}

// Alpha gets bits at depth 32 alone; 16 splits as 5 + 6 + 5. Depths such as 15 or 30 give false.
bool ChannelSizesOfDepth(int depth, sScreenDepth& out) {
  out.redBits = out.greenBits = out.blueBits = out.alphaBits = 0;
  switch (depth) {
  case 32: out.redBits = out.greenBits = out.blueBits = out.alphaBits = 8; return true;
  case 24: out.redBits = out.greenBits = out.blueBits = 8; return true;
  case 16:
    out.redBits = 5;
    out.greenBits = 6;
    out.blueBits = 5;
    return true;
  default: return false;
  }
}

// An unknown depth is logged, yet the result still carries the screen's size and depth, with zero
// channel sizes.
sScreenDepth CheckScreenDepth(int screen) {
  const int n = ValidScreenNumber(screen);
  sScreenDepth d;
  if (QScreen* s = ScreenForNumber(n)) {
    d.width = s->size().width();
    d.height = s->size().height();
    d.colorBits = s->depth();
  }
  if (!ChannelSizesOfDepth(d.colorBits, d))
    qCCritical(DataView::logCategory(), "Invalid ColorBpp:%d for screenNum: %d\n", d.colorBits, n);
  return d;
}

// Unlike ValidScreenNumber, this takes -1 as the first screen, not the primary one, and logs
// nothing. The result is null when there are no screens.
QScreen* ScreenForNumber(int screen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screen == -1) screen = 0;
  if (screen < 0 || screen >= screens.size()) return QGuiApplication::primaryScreen();
  return screens[screen];
}

}  // namespace Tavro::GPU
