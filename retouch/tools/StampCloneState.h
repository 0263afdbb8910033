#pragma once
// What the clone brush tool reads and writes of the filter panel: the clone
// source and anchor, the restore mode, the panel's stroke transaction and the
// facts of the restore image and of the document image it must match.

#include <QPoint>
#include <QString>

#include <cstdint>

namespace Tavro::Document::Filters {

class StampCloneState {
public:
  // Size, the set of colour channel ids present (bit n = channel id n) and the
  // channel type of one image; an image that does not exist has size 0 x 0.
  struct ImageFacts {
    int width = 0;
    int height = 0;
    uint32_t colorChannels = 0;
    int channelType = 0;
  };

  virtual ~StampCloneState();

  bool ctrlHeld = false;  // restore mode: paint from the restore image
  bool sourceDefined = false;
  QPoint source;  // filter image coordinates
  QPoint anchor;  // filter image coordinates
  bool anchorSet = false;
  bool aligned = false;

  // A stroke transaction is open: the tool ignores its keys then.
  virtual bool StrokeTransactionOpen() const = 0;
  // Offset of the filter's image in the window's image.
  virtual QPoint ImageOrigin() const = 0;
  virtual ImageFacts RestoreImage() const = 0;
  virtual ImageFacts DocumentImage() const = 0;
  // Title of the tool's message boxes.
  virtual QString MessageTitle() const = 0;
};

}  // namespace Tavro::Document::Filters
