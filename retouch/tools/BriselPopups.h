#pragma once
// The tool context popup of the retouch filter: a frameless popup in the
// image window carrying copies of the current tool's option controls. The
// copies drive the panel's controls; the popup's answer keeps the changes or
// puts the panel back as it was when the popup opened. One instance per
// filter holds the popup's state, so a second product window in the same
// process starts from nothing.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>

#include "gui/docking/ContextUiEvent.h"
#include "retouch/tools/BriselToolTable.h"

class QPushButton;
class QWidget;

namespace Tavro::Document::Filters {

class BriselPopups : public QObject {
  Q_OBJECT
public:
  static constexpr int kMinimumWidth = 230;
  static constexpr int kMargin = 6;
  static constexpr int kSpacing = 2;
  static constexpr int kComboRowSpacing = 5;
  static constexpr int kDelayMs = 500;

  explicit BriselPopups(QObject* parent = nullptr);
  ~BriselPopups() override;

  // Builds the popup for the first checked tool of the table (or answers the
  // living one); defaults is the panel's Defaults button whose text, name
  // and tip the reset button copies. Null without an image window, without
  // a checked tool or for a tool without options.
  QWidget* make(const ToolTable& table, QWidget* imageWindow, const QPushButton* defaults);
  // Places the living popup at the cursor, inside the available area of the
  // screen under it (the primary screen when no screen holds the point),
  // shows and activates it.
  void exec(const QPoint& cursor);
  // After the tool's defaults were restored: the copies take the panel
  // controls' values without reporting them.
  void resetCopies();
  // The popup's answer. Cancel (false) puts every panel control back to its
  // value from when the popup was built; the filter then re-reads the tool
  // state when this answers true. Takes the popup down either way.
  bool accept(bool ok);

  QWidget* popup() const { return m_popup; }
  const QList<QWidget*>& controls() const { return m_controls; }
  const QList<QWidget*>& clones() const { return m_clones; }
  const QList<QVariant>& saved() const { return m_saved; }

  // The popup's top-left corner: the cursor less (2, 2), moved left and up
  // only, so that a popup of the size stays inside the area (right and
  // bottom edges inclusive).
  static QPoint placement(const QPoint& cursor, const QSize& size, const QRect& available);

signals:
  // A slider's copy reported its value: the panel control it drives has it.
  void optionChanged(QWidget* control);
  void resetPressed();
  // The popup was closed: keep (Return, a click outside) or not (Escape).
  void answered(bool keep);

private:
  void tearDown();
  // What a slider's copy takes from the original once its range and value
  // are set: the spin box width, the popup's delay, the link back to the
  // original through setter and the report of its settled value.
  template <class P>
  void linkSlider(P* copy, P* original, void (P::*setter)(int));

  QPointer<QWidget> m_popup;
  QList<QWidget*> m_controls;
  QList<QWidget*> m_clones;
  QList<QVariant> m_saved;
  QList<QMetaObject::Connection> m_connections;
  QPointer<QPushButton> m_resetButton;
  QPointer<Tavro::GUI::ContextUiEvent> m_eventFilter;
};

}  // namespace Tavro::Document::Filters
