#pragma once
// A combo box that tells when its list popup has closed, and switches to
// and from editable without losing its items and current index.

#include <QComboBox>

class TavroComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TavroComboBox(QWidget* parent = nullptr);
  ~TavroComboBox() override;

  void hidePopup() override;
  void setEditable(bool editable);

signals:
  void popupHided();
};
