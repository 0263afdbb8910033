#pragma once
// The instruction sets of the processor this process runs on, asked once
// for the whole program: the vector kernels' lane widths, the launcher's
// byte shuffles and the log's system line all read them here. A wide set
// counts only where the system also saves its registers.

namespace Tavro {

struct CpuFeatures {
  bool sse2 = false;
  bool sse3 = false;
  bool ssse3 = false;
  bool sse41 = false;
  bool sse42 = false;
  bool avx = false;
  bool avx2 = false;
  bool avx512f = false;
  bool avx512bw = false;
  bool avx512vl = false;
};

const CpuFeatures& cpuFeatures();

}  // namespace Tavro
