// rpgverify: verifies an ILE RPG source without the editor, through the
// verifier's call type 911, and exits with the run's result code.
//
//   rpgverify [options] source
//     -e, --events PATH     events file (default: the source's name + ".EVT")
//     -l, --listing         write the listing
//         --listing-file P  listing file (implies --listing)
//     -D, --define NAME     define a condition name for /IF DEFINED (repeatable)
//     -s, --system NAME     host system of a library/file(member) source (default LOCAL)
//     -o, --options TEXT    verify options as the options notebook writes them, e.g.
//                           "OUTPUT(*YES) XREF(*YES) LPPAGE(66) DEFINE(TEST TRACE) ALWNULL(*USRCTL)";
//                           read first, the other options then apply on top
//
// Exit status: 0 no message, 9 warnings only, 1 errors, 2 internal failure or
// missing source, 5 listing not created, 7 memory, 8 /COPY member or host
// description not delivered, 64 bad command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rpg/rpgcheck/rpgcheck.h"

namespace {

constexpr int kUsageError = 64;

void usage() {
  std::fprintf(stderr,
               "usage: rpgverify [-e events] [-l] [--listing-file path] [-D name]... [-s system] [-o options] source\n");
}

bool copy_text(char* field, std::size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string events, listing_file, system = "LOCAL", source, option_text;
  bool listing = false;
  std::vector<std::string> defines;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "rpgverify: %s needs a value\n", what);
        std::exit(kUsageError);
      }
      return argv[++i];
    };
    if (arg == "-e" || arg == "--events") events = value("--events");
    else if (arg == "-l" || arg == "--listing") listing = true;
    else if (arg == "--listing-file") { listing_file = value("--listing-file"); listing = true; }
    else if (arg == "-D" || arg == "--define") defines.push_back(value("--define"));
    else if (arg == "-s" || arg == "--system") system = value("--system");
    else if (arg == "-o" || arg == "--options") option_text = value("--options");
    else if (arg == "-h" || arg == "--help") { usage(); return 0; }
    else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "rpgverify: unknown option %s\n", arg.c_str());
      usage();
      return kUsageError;
    } else if (source.empty()) source = arg;
    else {
      usage();
      return kUsageError;
    }
  }
  if (source.empty()) {
    usage();
    return kUsageError;
  }
  if (events.empty()) events = std::filesystem::path(source).replace_extension(".EVT").string();

  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  if (!option_text.empty()) rpgcheck::parse_verify_option_text(option_text.c_str(), options, "", "");
  if (listing) {
    options.output_listing = 1;
    if (!listing_file.empty()) {
      const std::filesystem::path p(listing_file);
      if (!copy_text(options.listing_dir, sizeof options.listing_dir, p.parent_path().string()) ||
          !copy_text(options.listing_file, sizeof options.listing_file, p.filename().string())) {
        std::fprintf(stderr, "rpgverify: listing path too long: %s\n", listing_file.c_str());
        return kUsageError;
      }
    } else {
      options.listing_dir[0] = '\0';
      options.listing_file[0] = '\0';
    }
  }
  // Names of -D follow those of the option text.
  const std::size_t slots = sizeof options.define_names / rpgcheck::kConditionNameSlot;
  const std::size_t base = options.define_given ? options.define_count : 0;
  if (base + defines.size() > slots) {
    std::fprintf(stderr, "rpgverify: at most %zu condition names\n", slots);
    return kUsageError;
  }
  for (std::size_t i = 0; i < defines.size(); ++i) {
    if (defines[i].empty() || defines[i].size() > rpgcheck::kConditionNameSlot) {
      std::fprintf(stderr, "rpgverify: condition name must have 1 to 50 characters: %s\n", defines[i].c_str());
      return kUsageError;
    }
    char* slot = options.define_names + (base + i) * rpgcheck::kConditionNameSlot;
    std::memset(slot, ' ', rpgcheck::kConditionNameSlot);
    std::memcpy(slot, defines[i].data(), defines[i].size());
  }
  if (!defines.empty()) {
    options.define_given = 1;
    options.define_count = static_cast<std::uint16_t>(base + defines.size());
    options.define_length = static_cast<std::int32_t>(options.define_count * rpgcheck::kConditionNameSlot);
  }

  rpgcheck::verify_call_block block{system.c_str(), source.c_str(), events.c_str(), &options};
  return LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                    reinterpret_cast<void**>(&block));
}
