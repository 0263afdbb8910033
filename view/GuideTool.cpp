/*
 * Hands the parent to QObject and defaults the destructor out of line.
 */
#include "view/GuideTool.h"

namespace Tavro::DataView {

GuideTool::GuideTool(QObject* parent) : QObject(parent) {}

GuideTool::~GuideTool() = default;

}  // namespace Tavro::DataView
