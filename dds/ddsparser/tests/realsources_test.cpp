// The editor's verify of real DDS sources written by others
// (../shared/corpus/dds beside the checkout) gives the diagnostics that the
// ddsverify program gives for the same file: a sample of each kind, read as
// the editor reads a file it opens.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/testsupport/corpus.h"
#include "dds/ddsparser/tests/parserfixture.h"
#include "dds/ddsverify/tests/realsources.h"

namespace {

namespace fs = std::filesystem;

std::string slurpFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ERROR records of an events file, one a line; the record's leading file
// and type numbers are left out, the rest (lines, columns, message,
// severity, text) kept as written.
std::string errorRecords(const std::string& events) {
  std::istringstream in(events);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("ERROR ", 0) != 0) continue;
    std::istringstream fields(line);
    std::string word;
    for (int i = 0; i < 4 && fields >> word; ++i) {
    }
    std::string rest;
    std::getline(fields, rest);
    out += rest + "\n";
  }
  return out;
}

// Every n-th file of a folder is taken: enough to cover what the corpus
// holds (line ends, byte-order marks, code pages, long lines) in CI's time.
constexpr std::size_t kEvery = 6;

}  // namespace

TEST_F(ParserTest, VerifyOfRealSourcesGivesTheProgramsDiagnostics) {
  const fs::path corpus(DDS_REAL_CORPUS);
  if (!testsupport::haveRealCorpus(corpus)) return;
  int compared = 0;
  for (const realsources::Kind& kind : realsources::kKinds) {
    const std::vector<fs::path> sources = realsources::sourcesOf(corpus, kind);
    for (std::size_t i = 0; i < sources.size(); i += kEvery) {
      const fs::path& source = sources[i];
      SCOPED_TRACE(std::string(kind.folder) + "/" + source.filename().string());
      ASSERT_EQ(source.string().find('\''), std::string::npos);
      // The program, its outputs in a folder of their own.
      const fs::path out = tmp() / "program";
      fs::create_directories(out);
      const std::string command = "cd '" + out.string() + "' && " + realsources::verifyCommand(DDS_PROGRAM, source, kind);
      const int rc = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(rc)) << command;
      const std::string expected = errorRecords(slurpFile(out / "x.EVT"));
      fs::remove_all(out);

      // The editor: the file opened as it lies, verified in place.
      std::vector<std::string> lines;
      ASSERT_TRUE(editor::readLines(source.string(), lines));
      const fs::path copy = tmp() / source.filename();
      editor::View* v = open(lines, kind.docType, copy.string());
      ASSERT_NE(v->doc->plugin, nullptr);
      run(v, "V");
      const fs::path events = tmp() / (source.stem().string() + ".EVT");
      EXPECT_EQ(errorRecords(slurpFile(events)), expected);
      ed().closeAll();
      fs::remove(events);
      ++compared;
    }
  }
  EXPECT_GT(compared, 30);
}
