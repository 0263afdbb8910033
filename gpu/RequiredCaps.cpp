/*
 * Judges a capability record against fixed minimums and words the rejection twice, in English for
 * the log and translated for the user. EvaluateRequiredCaps only reads the record and returns a
 * verdict. CheckScreenCaps has the record filled first, then stores the user text with a negative
 * status and logs the English text if the verdict is a rejection.
 */
#include "gpu/RequiredCaps.h"

#include "gpu/GPUCaps.h"
#include "gpu/GPULog.h"
#include "gpu/TextureFormat.h"

#include <QWidget>

namespace Tavro::GPU {

namespace {
constexpr int kMinTextureSize = 128;
constexpr int kMinTextureUnits = 2;

QString tr(const char* text) {
  return QWidget::tr(text);
}

QString supportLine() {
  return QWidget::tr("\nPlease send the log file \"%1\" to %2.\n").arg(QStringLiteral("TAVRO.log"), SupportAddress());
}

// Appends one line to both texts: the English one as is, the user one
// translated, both filled with the same arguments.
struct TextPair {
  QString log, user;
  void add(const char* text) {
    log += QString::fromLatin1(text);
    user += tr(text);
  }
  template <class A>
  void add(const char* text, const A& a) {
    log += QString::fromLatin1(text).arg(a);
    user += tr(text).arg(a);
  }
};
}  // namespace

QString SupportAddress() {
  return QStringLiteral("support@tavro.invalid");
}

sCapsVerdict EvaluateRequiredCaps(const GPUCaps& caps, bool initOk) {
  sCapsVerdict v;
  // After a failed Init none of the record's fields are looked at.
  if (!initOk) {
    v.logText = QStringLiteral("No graphic 3d accelerator has been found.\n");
    v.userText = QWidget::tr("No graphic 3d accelerator has been found.\n") + supportLine();
    return v;
  }
  const QString card = caps.version.isEmpty()
                           ? QString()
                           : QStringLiteral(" %1 ( %2 : %3 ) ").arg(caps.vendor, caps.renderer, caps.version);
  TextPair t;
  // QT_TRANSLATE_NOOP yields the string unchanged and only marks it for the translation tools; the
  // lookup happens in TextPair::add, in the same QWidget context.
  t.add(QT_TRANSLATE_NOOP("QWidget", "Videocard <%1> not supported required caps:\n"), card);
  // Tested only for being zero; it does not appear in the texts.
  int failures = 0;
  if (caps.maxTextureSize < kMinTextureSize) {
    // QString::arg fills every %1 with the one argument, so a size of 64 reads 64x64.
    t.add(QT_TRANSLATE_NOOP("QWidget", " Too small texture size: %1x%1\n"), caps.maxTextureSize);
    failures = 1;
  }
  if (caps.textureUnits < kMinTextureUnits) {
    t.add(QT_TRANSLATE_NOOP("QWidget", " Not enough blend stages: %1\n"), caps.textureUnits);
    failures += 1;
  }
  if (!caps.formatSupported[kTextureFormat32BGRA]) {
    t.add(QT_TRANSLATE_NOOP("QWidget", " Not supported texture format: %1\n"), QStringLiteral("32BGRA"));
    failures = 1;
  }
  const uint32_t f = caps.flags;
  // Either the ARB or the EXT form of the extension is enough.
  const bool combine = f & (kARB_texture_env_combine | kEXT_texture_env_combine);
  bool pass = false;
  if (!(f & kARB_multitexture)) {
    t.add(QT_TRANSLATE_NOOP("QWidget", " ARB_multitexture\n"));
    if (!combine) t.add(QT_TRANSLATE_NOOP("QWidget", " XXX_texture_env_combine\n"));
  } else if (!combine) {
    t.add(QT_TRANSLATE_NOOP("QWidget", " XXX_texture_env_combine\n"));
  } else {
    pass = failures == 0;
  }
  v.pass = pass;
  if (!pass) {
    v.logText = t.log;
    v.userText = t.user;
    if (f != kRequiredCapsMask) v.userText += supportLine();
  }
  return v;
}

bool CheckScreenCaps(GPUCaps* caps) {
  // Zero means not judged yet; a positive status is a pass and a negative one a rejection.
  if (caps->status != 0) return caps->status > 0;
  const bool ok = caps->Init(kRequiredCapsMask);
  const sCapsVerdict v = EvaluateRequiredCaps(*caps, ok);
  if (v.pass) return true;
  // The -1 makes later calls return false at the top, without another Init or log entry.
  caps->SetStatus(v.userText, -1);
  qCCritical(DataView::logCategory()).noquote() << v.logText;
  return false;
}

}  // namespace Tavro::GPU
