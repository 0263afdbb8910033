/*
 * Keeps the top entry's context current through every push and pop. Pushing the same context again
 * raises its count, and popping lowers it until the entry is released.
 */
#include "gpu/CurrentContextStack.h"

#include "gpu/OGL.h"

namespace Tavro::GPU {

std::vector<std::pair<OGL*, int32_t>>& CurrentContextStack::stack() {
  static std::vector<std::pair<OGL*, int32_t>> s;
  return s;
}

void CurrentContextStack::Push(OGL* k) {
  auto& s = stack();
  if (!s.empty() && s.back().first == k) {
    k->MakeCurrent();
    ++s.back().second;
    return;
  }
  // Switching takes one use from the old top: after A, A, B the stack holds A once below B, but
  // after A, B only B. Pushing null just pops.
  if (!s.empty()) Pop();
  if (k) {
    k->MakeCurrent();
    s.emplace_back(k, 1);
  }
}

void CurrentContextStack::Pop() {
  auto& s = stack();
  if (s.empty()) return;
  if (s.back().second >= 2) {
    --s.back().second;
    s.back().first->MakeCurrent();
    return;
  }
  OGL* gone = s.back().first;
  gone->Release();
  s.pop_back();
  if (!s.empty()) s.back().first->MakeCurrent();
}

void CurrentContextStack::PopIfTop(OGL* k) {
  if (Top() == k && k) Pop();
}

OGL* CurrentContextStack::Top() {
  auto& s = stack();
  return s.empty() ? nullptr : s.back().first;
}

int CurrentContextStack::TopCount() {
  auto& s = stack();
  return s.empty() ? 0 : s.back().second;
}

std::size_t CurrentContextStack::Depth() {
  return stack().size();
}

}  // namespace Tavro::GPU
