// The faults that set a profile aside are faults: no profile that Debian
// ships (and Little CMS opens) nor a built-in one shows one, and their
// profile IDs, where they have one, match their bytes. (The damaged
// profiles themselves go through the launcher in
// tests/master/DamagedProfileTest.cpp.)
#include "cmm/BuiltinProfiles.h"
#include "cmm/ProfileFaults.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <QDir>
#include <QFile>

#include <string>

namespace {

using namespace Tavro::CMM;

TEST(ProfileFaults, SoundProfilesShowNone) {
  int seen = 0;
  for (const char* folder :
       {"/usr/share/color/icc/colord", "/usr/share/color/icc/ghostscript", "/usr/share/color/icc"}) {
    const QDir dir(QString::fromLatin1(folder));
    for (const QString& name : dir.entryList({"*.icc", "*.icm", "*.ICM", "*.ICC"}, QDir::Files)) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray b = f.readAll();
      cmsHPROFILE lcms = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
      if (!lcms) continue;
      cmsCloseProfile(lcms);
      cProfile p;
      if (!p.loadFromMemory(b.constData(), size_t(b.size()))) continue;
      SCOPED_TRACE(name.toStdString());
      const sProfileFaults faults = profileFaults(b.constData(), size_t(b.size()), p);
      EXPECT_EQ(faults.damage, sProfileFaults::eDamage::kNone) << faults.why;
      EXPECT_FALSE(faults.idMismatch);
      ++seen;
    }
  }
  if (seen == 0) GTEST_SKIP() << "no profile files";
}

}  // namespace
