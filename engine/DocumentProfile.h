#pragma once
// The colour profile of the master's document, decided from the current
// request's profile bytes and colour mode, and the request texts it reads.

#include "cmm/Profile.h"

#include <QString>

#include <cstddef>
#include <string>

namespace Tavro {

// The current request's file name and profile bytes. The image run sets
// them for the length of a request; they point into the request's own
// texts. Setting them (or leaving the scope) also forgets the document
// profile decided so far, so each request decides its own.
class RequestTextsScope {
public:
  RequestTextsScope(const std::string& fileName, const std::string& profileBytes);
  // The texts are pointed into, not copied: a temporary would be gone
  // before the first read.
  RequestTextsScope(std::string&&, const std::string&) = delete;
  RequestTextsScope(const std::string&, std::string&&) = delete;
  RequestTextsScope(std::string&&, std::string&&) = delete;
  ~RequestTextsScope();
  RequestTextsScope(const RequestTextsScope&) = delete;
  RequestTextsScope& operator=(const RequestTextsScope&) = delete;
};

struct RequestText {
  const char* data = nullptr;
  size_t size = 0;
};
RequestText requestFileName();
RequestText requestProfileBytes();

// The document's profile, possibly null: the request's profile when it
// loads and suits the host's colour model, else the model's built-in one;
// a stand-in profile that only says "the model's default" (by its
// description) becomes the built-in one too. An RGB request without a
// profile gives null. Decided once per request: every call in one request
// returns the same object.
CMM::cProfile::ptr_t DocumentProfile();

// The built-in profile of a colour model (1 grey, 2 RGB, 3 CMYK, 4 Lab,
// 5 indexed as RGB) as the profile manager registers it: one object per
// model for the life of the process; null for any other model.
CMM::cProfile::ptr_t builtinModelProfile(int model);

}  // namespace Tavro
