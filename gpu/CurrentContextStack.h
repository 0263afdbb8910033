#pragma once
// Which context is current, nesting uses of one context: the top of one
// process-wide stack of (context, use count) pairs.

#include <cstdint>
#include <utility>
#include <vector>

namespace Tavro::GPU {

class OGL;

class CurrentContextStack {
public:
  static void Push(OGL* context);
  static void PopIfTop(OGL* context);
  static void Pop();
  static OGL* Top();
  // Use count of the top entry, 0 on an empty stack.
  static int TopCount();
  static std::size_t Depth();

private:
  static std::vector<std::pair<OGL*, int32_t>>& stack();
};

}  // namespace Tavro::GPU
