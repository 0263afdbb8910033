#pragma once
// The shared colour set of the colour components: foreground, background and
// 25 named custom colours. One instance lives while anybody holds it; it
// reads itself from the settings when made and writes itself back when the
// last holder lets go.

#include "storage/ColorExchange.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace Tavro::GUI {

class ColorSet : public QObject {
  Q_OBJECT
public:
  static constexpr int kCustomCount = 25;

  struct CustomColor {
    QString name;
    DataStorage::ColorExchange color;
    // The colour's 32-bit ARGB; the entry holds a colour when its alpha
    // byte is not 0.
    quint32 drawn = 0;
    bool holdsColor() const { return (drawn >> 24) != 0; }
  };

  static std::shared_ptr<ColorSet> instance();
  ~ColorSet() override;

  const DataStorage::ColorExchange& foreground() const { return m_foreground; }
  const DataStorage::ColorExchange& background() const { return m_background; }
  const CustomColor& custom(int index) const { return m_custom[size_t(index)]; }

signals:
  void foregroundChanged(Tavro::DataStorage::ColorExchange color);
  void backgroundChanged(Tavro::DataStorage::ColorExchange color);
  void customChanged(int index);

public slots:
  void setForegroundColor(Tavro::DataStorage::ColorExchange color);
  void setBackgroundColor(Tavro::DataStorage::ColorExchange color);
  void setCustomColor(int index, Tavro::DataStorage::ColorExchange color);

private:
  ColorSet();
  void load();
  void save() const;

  DataStorage::ColorExchange m_foreground;
  DataStorage::ColorExchange m_background;
  std::array<CustomColor, kCustomCount> m_custom;
};

}  // namespace Tavro::GUI
