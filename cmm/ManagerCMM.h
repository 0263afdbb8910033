#pragma once
// The process-wide registry of named profiles (built-ins, one monitor profile
// per screen, file profiles) and the cache of transforms built on them.

#include "cmm/XForm.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <map>
#include <vector>

class QWidget;

Q_DECLARE_METATYPE(Tavro::CMM::cProfile::ptr_t)
Q_DECLARE_METATYPE(Tavro::CMM::cXForm::ptr_t)

namespace Tavro::CMM {

class cManagerCMM_Profile : public QObject {
  Q_OBJECT
public:
  static constexpr int kCleanupThreshold = 101;

  static cManagerCMM_Profile* instance();
  void setProfile(const char* name, const cProfile::ptr_t& profile);
  cProfile::ptr_t profile(const QString& name);
  static QString screenProfileName(const QWidget* widget);
  static QString builtinProfileName(int model);
  int entryCount() const;
  bool isRegistered(const QString& name) const;

  cManagerCMM_Profile();
  ~cManagerCMM_Profile() override;

signals:
  void ProfileChanged(Tavro::CMM::cProfile::ptr_t rNewProfile, Tavro::CMM::cProfile::ptr_t rOldProfile);

public slots:
  void Cleanup();
  void NotifyDisplayChanged();

private:
  struct sEntry {
    cProfile::ptr_t profile;
    bool pinned = false;
  };
  std::map<QString, sEntry> m_registry;
  bool m_displayRead = false;
};

class cManagerCMM_XForm : public QObject {
  Q_OBJECT
public:
  static constexpr int kCleanupThreshold = 51;

  static cManagerCMM_XForm* instance();
  cXForm::ptr_t xform(const cProfile::ptr_t& input, uint32_t inputFormat, const cProfile::ptr_t& output,
                      uint32_t outputFormat, const cProfile::ptr_t& proofing, uint32_t intent, uint32_t proofingIntent,
                      uint32_t flags);
  int entryCount() const;

  cManagerCMM_XForm();
  ~cManagerCMM_XForm() override;

signals:
  void XFormChanged(Tavro::CMM::cXForm::ptr_t rNewXForm, Tavro::CMM::cXForm::ptr_t rOldXForm);

public slots:
  void Cleanup();
  void ProfileChanged(Tavro::CMM::cProfile::ptr_t rNewProfile, Tavro::CMM::cProfile::ptr_t rOldProfile);

private:
  struct sEntry {
    cXForm::ptr_t xform;
    cProfile::ptr_t input;
    uint32_t inputFormat = 0;
    cProfile::ptr_t output;
    uint32_t outputFormat = 0;
    cProfile::ptr_t proofing;
    uint32_t defaulted = 0;
    uint32_t intent = 0, proofingIntent = 3, flags = 0;
  };
  void updateEntry(sEntry& e, const cProfile::ptr_t& newProfile, const cProfile::ptr_t& oldProfile);

  std::vector<sEntry> m_cache;
  const uint32_t m_defaultIntent = 0, m_defaultProofingIntent = 3, m_defaultFlags = 0;
};

// A monitor profile from the bytes of a root-window property: the bytes
// themselves when they look like a profile, else a path to a regular file
// of bounded size. Null when neither gives a profile.
cProfile::ptr_t monitorProfileFromProperty(const QByteArray& value);

}  // namespace Tavro::CMM
