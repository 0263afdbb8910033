// The main of every benchmark program: Google Benchmark's own, except in the
// CSV format. The library's CSV writer takes its counter columns from the
// first benchmark it reports and stops the program at a later one that
// reports a counter the first did not. This one writes the runs at the end,
// in the library's columns and under the columns of every counter any run
// reported; a row leaves the columns of counters it lacks empty.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

class AllCountersCsv : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context& context) override {
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }
  void ReportRuns(const std::vector<Run>& runs) override { m_runs.insert(m_runs.end(), runs.begin(), runs.end()); }
  void Finalize() override {
    if (m_runs.empty()) return;
    std::set<std::string> counters;
    for (const Run& run : m_runs)
      for (const auto& c : run.counters)
        if (!isRate(c.first)) counters.insert(c.first);
    std::ostream& out = GetOutputStream();
    out << "name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,"
           "error_message";
    for (const std::string& c : counters) out << ",\"" << c << "\"";
    out << "\n";
    for (const Run& run : m_runs) row(out, run, counters);
    m_runs.clear();
  }

private:
  static bool isRate(const std::string& name) { return name == "bytes_per_second" || name == "items_per_second"; }

  static std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (const char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  }

  static void row(std::ostream& out, const Run& run, const std::set<std::string>& counters) {
    out << quoted(run.benchmark_name()) << ",";
    if (run.error_occurred) {
      out << ",,,,,,,true," << quoted(run.error_message) << "\n";
      return;
    }
    // Aggregates of complexity and spread have no iterations or time unit.
    if (!run.report_big_o && !run.report_rms) out << run.iterations;
    out << "," << run.GetAdjustedRealTime() << "," << run.GetAdjustedCPUTime() << ",";
    if (!run.report_big_o && !run.report_rms) out << benchmark::GetTimeUnitString(run.time_unit);
    out << ",";
    for (const char* rate : {"bytes_per_second", "items_per_second"}) {
      const auto it = run.counters.find(rate);
      if (it != run.counters.end()) out << double(it->second);
      out << ",";
    }
    if (!run.report_label.empty()) out << quoted(run.report_label);
    out << ",,";
    for (const std::string& c : counters) {
      const auto it = run.counters.find(c);
      out << ",";
      if (it != run.counters.end()) out << double(it->second);
    }
    out << "\n";
  }

  std::vector<Run> m_runs;
};

bool given(int argc, char** argv, const char* flag, bool prefix) {
  for (int i = 1; i < argc; ++i)
    if (prefix ? std::strncmp(argv[i], flag, std::strlen(flag)) == 0 : std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before Initialize takes the library's flags out of argv.
  const bool csvDisplay = given(argc, argv, "--benchmark_format=csv", false);
  const bool csvFile = given(argc, argv, "--benchmark_out_format=csv", false) &&
                       given(argc, argv, "--benchmark_out=", true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::unique_ptr<benchmark::BenchmarkReporter> display, file;
  if (csvDisplay) display = std::make_unique<AllCountersCsv>();
  if (csvFile) file = std::make_unique<AllCountersCsv>();
  benchmark::RunSpecifiedBenchmarks(display.get(), file.get());
  benchmark::Shutdown();
  return 0;
}
