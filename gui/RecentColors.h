#pragma once
// A strip of small colour swatches holding the colours used last, most
// recent first. A press on a filled swatch offers its colour back; the
// owner saves and loads the strip with its own settings group.

#include "storage/ColorExchange.h"

#include <QVector>
#include <QWidget>

namespace Tavro {
class SettingsGroupRO;
class SettingsGroupRW;
}  // namespace Tavro

namespace Tavro::GUI {

class ColorWidget;

class RecentColors : public QWidget {
  Q_OBJECT
public:
  static constexpr int kDefaultCount = 9;

  explicit RecentColors(QWidget* parent = nullptr);
  RecentColors(int count, QWidget* parent);
  ~RecentColors() override;

  void save(SettingsGroupRW& group) const;
  void load(const SettingsGroupRO& group);

  int usedCount() const { return m_used; }
  int swatchCount() const { return m_swatches.size(); }
  ColorWidget* swatch(int i) const { return m_swatches[i]; }
  QWidget* strip() const { return m_strip; }

signals:
  void ColorSelected(Tavro::DataStorage::ColorExchange color);

public slots:
  void PushColor(Tavro::DataStorage::ColorExchange color);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  bool isEmpty(int i) const;
  void fitStrip();

  int m_used = 0;
  QVector<ColorWidget*> m_swatches;
  QWidget* m_strip;
};

}  // namespace Tavro::GUI
