// Shared by the libFuzzer targets that read text: refused input is logged
// by the million there, and parameter text that does not parse is simply
// input the reader refuses.
#pragma once

#include "core/InfoText.h"

#include <QtGlobal>

#include <string>

namespace Tavro::Fuzz {

inline void quietMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// For LLVMFuzzerInitialize: drops every message of the toolkit's log.
inline int silenceMessages() {
  qInstallMessageHandler(quietMessage);
  return 0;
}

// The parameter text into a tree; false where it does not parse.
inline bool readParamText(const std::string& text, boost::property_tree::ptree& tree) {
  try {
    tree = readInfoText(text);
  } catch (const boost::property_tree::info_parser_error&) {
    return false;
  }
  return true;
}

}  // namespace Tavro::Fuzz
