/*
 * Each slot hands its own name to one private tally, which a test reads back by the same name.
 * Slots that take an argument first store it in a public field, so only the latest call's value
 * survives. A second class offers just a colour signal to connect from.
 */
#pragma once
// Stands in for the retouch filter where the panel, the tool table and the
// context popup connect to it: every slot they name, each counting its calls.

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>

class PanelFakeFilter : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // A name that was never hit, or is misspelt, gives 0 and adds no entry.
  int count(const char* slot) const { return m_calls.value(QString::fromLatin1(slot)); }
  // Clears the counts only; the last values stay from earlier calls.
  void reset() { m_calls.clear(); }
  QColor lastColor;
  QAbstractButton* lastPicker = nullptr;
  QAction* lastAction = nullptr;
  // Written by both maskBtnClicked and my_comboPresets_changed, so only their counts tell which
  // one ran.
  int lastInt = -100;
  // AcceptContextUI(false) leaves this as it started; its count shows the call.
  bool lastBool = false;

public slots:
  void Retranslate() { hit("Retranslate"); }
  void OnFilterValueChanged() { hit("OnFilterValueChanged"); }
  void OnMaskValueChanged() { hit("OnMaskValueChanged"); }
  void colorSelected(QColor c) {
    lastColor = c;
    hit("colorSelected");
  }
  void pickerClicked(QAbstractButton* b) {
    lastPicker = b;
    hit("pickerClicked");
  }
  void maskBtnClicked(int i) {
    lastInt = i;
    hit("maskBtnClicked");
  }
  void OnToolValueChanged() { hit("OnToolValueChanged"); }
  void OnOptionValueChanged() { hit("OnOptionValueChanged"); }
  void OnCheckAndCalcResult() { hit("OnCheckAndCalcResult"); }
  void OnExitAccepted() { hit("OnExitAccepted"); }
  void OnExitCanceled() { hit("OnExitCanceled"); }
  void my_comboPresets_changed(int i) {
    lastInt = i;
    hit("my_comboPresets_changed");
  }
  void my_presetList_changed() { hit("my_presetList_changed"); }
  void OnToolDefaultsClicked() { hit("OnToolDefaultsClicked"); }
  void OnToolPaletteTriggered(QAction* a) {
    lastAction = a;
    hit("OnToolPaletteTriggered");
  }
  void ResetContextUI() { hit("ResetContextUI"); }
  void AcceptContextUI(bool ok) {
    lastBool = ok;
    hit("AcceptContextUI");
  }

private:
  // A missing key starts at 0, so the first call makes it 1.
  void hit(const char* slot) { ++m_calls[QString::fromLatin1(slot)]; }
  QMap<QString, int> m_calls;
};

// The eye-dropper's face as the panel sees it.
class FakeEyeDrop : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
signals:
  void colorSelected(QColor color);
};
