// The editor plug-in entry: one instance per editor view carrying the verify
// options of that view, the dispatch of the plug-in commands, and the run
// without the editor (call type 911).
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "base/toolbase.h"
#include "editor/editorcore.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/calc/converter.h"
#include "rpg/rpgcheck/core/optionsnotebook.h"
#include "platform/win/library.h"
#include "rpg/rpgcheck/rpgcheck.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/run/driver.h"

namespace rpgcheck {

namespace {

// The options of all views share one stored record, found under this section, file, key and
// application; loading and saving must name the same four, or a saved default is not found again.
constexpr const char* kProfileSub = "Application settings";
constexpr const char* kProfileFile = "ZOLCMERROW.INI";
constexpr const char* kOptionsKey = "PV_OPTION_K1";
constexpr const char* kOptionsApplication = "PV_OPTION_K2";
constexpr const char* kDialogFile = "zolripod.msg";
constexpr const char* kDialogHelp = "zolrcocd.hlp";
constexpr const char* kDialogLog = "ZOLERROR.LOG";
constexpr unsigned long kDialogStyle = 0x200029;

constexpr unsigned long kMsgNoInstance = 34;
constexpr unsigned long kMsgNoListing = 35;
constexpr unsigned long kMsgBusy = 38;
constexpr unsigned long kMsgWarningsOnly = 39;
constexpr unsigned long kMsgClean = 40;
constexpr unsigned long kMsgNoEventsPath = 41;
constexpr unsigned long kMsgInternal = 44;
constexpr unsigned long kMsgStopped = 45;
constexpr unsigned long kMsgHostMissing = 32;
constexpr unsigned long kMsgSaveFailed = 47;
constexpr unsigned long kMsgCallFailed = 36;
// Only the log file: the second message of a failed save records the call.
constexpr unsigned long kLogOnlyStyle = 0x4;

// Made by open_instance and kept in the editor's slot until close_instance. It owns both pointers:
// options is non-null once the slot is set, while events_path stays null until a command describes
// the document.
struct plugin_instance {
  verify_options* options;
  long reserved;
  char* events_path;
};

// Shared by every view of the process, so a command in one view also refuses a command started in
// another while it runs.
std::atomic<bool> command_busy{false};

// A dialog message of the plug-in; a missing message file shows nothing.
// A message without help (help id 0) names no help file.
void show_dialog(unsigned long number, unsigned long help_id, int line, unsigned long style = kDialogStyle,
                 const IString& insert1 = IString(), const IString& insert2 = IString()) {
  try {
    MsgInfo info(MsgInfo::messageFile, kDialogFile, "ZOL", number, 0, "ZOLRGLUE", line, style, insert1, insert2);
    info.show(nullptr, help_id != 0 ? IString(kDialogHelp) : IString(), help_id, kDialogLog);
  } catch (...) {
  }
}

// The message text comes without its severity letter: it is shown whole.
void show_on_message_line(QuilletCONTEXT* context, unsigned long number) {
  // Runs after the verification has its result, so a failure to fetch the text is swallowed and an
  // empty text leaves the message line as it is.
  try {
    const IString text = MsgInfo(MsgInfo::messageFile, kDialogFile, "ZOL", number, 0, "ZOLRGLUE", 1, 0).text();
    const char* t = text;
    if (*t) edit_display_message(context, t);
  } catch (...) {
  }
}

// Returns false when nothing usable is stored, and the caller then sets the defaults. The record
// is written to only after the size has matched, so a refused load leaves it untouched.
bool load_verify_options(verify_options& options) {
  try {
    MerrowProfile profile(kProfileSub, kProfileFile, 0);
    const IString value = profile.elementWithKey(kOptionsKey, kOptionsApplication);
    // The stored value is the raw bytes of the structure. A record saved with another size of
    // verify_options is refused here; size is the only test, so a change that keeps the size but
    // moves fields would read old records wrongly.
    if (value.length() != sizeof(verify_options)) return false;
    std::memcpy(&options, value.data(), sizeof(verify_options));
    return true;
  } catch (...) {
    return false;
  }
}

// Returns 0 or 1 instead of throwing, and options_command shows the number in its second message.
// The whole structure is stored byte for byte, matching what load_verify_options copies back.
int save_verify_options(const verify_options& options) {
  try {
    MerrowProfile profile(kProfileSub, kProfileFile, 0);
    profile.addOrReplaceElementWithKey(kOptionsKey, IString(&options, sizeof(verify_options)),
                                       kOptionsApplication);
    return 0;
  } catch (...) {
    return 1;
  }
}

// Filled anew for each command from the document's current name. The strings live in the command's
// own frame, so the pointers handed to run_verification hold for the length of that call.
struct source_desc {
  bool local = true;
  std::string system;
  std::string source_name;
  std::string member;
  bool change_managed = false;
};

// Takes the text between the last separator of either kind and the last dot. For "lib/ORD.x.rpg"
// start is 4 and the last dot is at 9, which gives "ORD.x".
std::string file_part_without_extension(const std::string& path, std::size_t from) {
  std::size_t start = from;
  const std::size_t sep = path.find_last_of("\\/");
  if (sep != std::string::npos && sep + 1 > start) start = sep + 1;
  std::size_t dot = path.rfind('.');
  // A dot before the file part belongs to a directory: in "src.d/ORDERS" the dot at 3 lies before
  // start 6, so the name runs to its end. Without this test the length would wrap around.
  if (dot == std::string::npos || dot < start) dot = path.size();
  return path.substr(start, dot - start);
}

// Turns the editor's document name into the source's description and builds
// the instance's events path.
void describe_document(QuilletCONTEXT* context, source_desc& desc, plugin_instance& instance) {
  std::string name;
  if (context && context->document && context->document->file && context->document->file->name)
    name = context->document->file->name;
  // This test comes before the general "<" branch, which would otherwise take the local mark for a
  // system name.
  if (!name.empty() && name[0] == '<' && name.find("<LOCAL>") != std::string::npos) {
    desc.local = true;
    desc.system = "LOCAL";
    const std::size_t gt = name.find('>');
    // Takes what follows the first ">" without the last character: for "<LOCAL>A.RPG>" gt is 6 and
    // the size 13, so 5 characters from 7 give "A.RPG". With nothing after the mark the count
    // wraps to the maximum and the result is empty.
    desc.source_name = name.substr(gt + 1, name.size() - gt - 2);
    desc.member = file_part_without_extension(desc.source_name, 0);
  } else if (!name.empty() && name[0] == '<') {
    desc.local = false;
    const std::size_t gt = name.find('>');
    desc.source_name = gt == std::string::npos ? std::string() : name.substr(gt + 1);
    // A change-managed name has its system before the first slash and its member after the last.
    // "<HOST/PLX1>LIB/MEMB" gives system "HOST", source name "LIB/MEMB" and member "MEMB".
    if (name.find("/PLX") != std::string::npos) {
      desc.change_managed = true;
      desc.system = name.substr(1, name.find('/') - 1);
      desc.member = name.substr(name.rfind('/') + 1);
    } else {
      // Here the system is all the text between the brackets and the member stands in the last
      // parentheses: "<HOST>LIB/FILE(MEMB)" gives "HOST" and "MEMB". Without a closed pair of
      // parentheses the member stays empty.
      desc.system = name.substr(1, gt == std::string::npos ? std::string::npos : gt - 1);
      const std::size_t close = name.rfind(')');
      const std::size_t open = name.rfind('(');
      if (open != std::string::npos && close != std::string::npos && close > open)
        desc.member = name.substr(open + 1, close - open - 1);
    }
  } else {
    desc.local = true;
    desc.system = "LOCAL";
    desc.source_name = name;
    desc.member = file_part_without_extension(name, 0);
  }
  // Longer names are cut without a message. The cut comes before the events path is built, so that
  // path uses the shortened member too.
  desc.system = desc.system.substr(0, 20);
  desc.source_name = desc.source_name.substr(0, 257);
  desc.member = desc.member.substr(0, 258);

  char temp[256];
  // An unset or empty variable falls back to the current directory, so the paths below never start
  // with a bare slash for lack of a directory.
  if (UtilGetEnv("MERROWTMPDIR", temp, sizeof temp) != 0 || !temp[0]) std::strcpy(temp, ".");
  verify_options& options = *instance.options;
  // Only an empty listing directory is filled, so one that was loaded or chosen in the notebook is
  // kept. The copy is cut to leave room for the terminator.
  if (!options.listing_dir[0]) {
    const std::size_t n = strnlen(temp, sizeof options.listing_dir - 1);
    std::memcpy(options.listing_dir, temp, n);
    options.listing_dir[n] = '\0';
  }
  std::string path = std::string(temp) + "/";
  if (name.empty()) {
    path += "Untitled";
    const long number = context && context->document ? context->document->number : 0;
    // A document without a name is told apart by its number, written as ":3" for document 3. For a
    // named document this function leaves the field alone.
    std::snprintf(options.document_number, sizeof options.document_number, ":%ld", number);
  } else {
    std::string member = desc.member;
    // Drops the first and last character of a member that starts with a quote, so "ORD" in quotes
    // yields a file ORD.EVT. The size test keeps the subtraction from wrapping on a lone quote.
    if (member.size() >= 2 && member.front() == '"') member = member.substr(1, member.size() - 2);
    path += member;
  }
  path += ".EVT";
  // The path is rebuilt for every command because the document may have been renamed. A pointer
  // taken from events_path before this call is dead afterwards.
  delete[] instance.events_path;
  instance.events_path = new (std::nothrow) char[path.size() + 1];
  // The instance stays usable after a failed allocation: the null path is read as an empty string
  // by verify_command and is accepted by delete[] on close.
  if (!instance.events_path) {
    show_dialog(kMsgNoEventsPath, 16426, 2);
    return;
  }
  std::memcpy(instance.events_path, path.c_str(), path.size() + 1);
}

void show_events_in_editor(QuilletCONTEXT* context, const char* events_path) {
  // The quotes keep a path with blanks together as one operand.
  const std::string operand = std::string("SHOWERR \"") + events_path + "\"";
  edit_invoke_command(context, nullptr, "LIST", operand.c_str());
}

void show_listing_in_editor(QuilletCONTEXT* context, const verify_options& options) {
  // Both options are needed: a listing must have been asked for, and also its display in the
  // editor.
  if (!options.output_listing || !options.edit_listing) return;
  // The length is bounded by the field, so a path that fills it without a terminator is not read
  // past its end.
  const std::string path(options.listing_path, strnlen(options.listing_path, sizeof options.listing_path));
  // A result of 0 means a view of this listing was found and is now current; it is closed first so
  // that the new listing is loaded from disk.
  if (edit_invoke_command(context, nullptr, "GODOC NOACT FIND", path.c_str()) == 0)
    edit_invoke_command(context, nullptr, "QQUIT", "");
  const std::string operand = "L \"" + path + "\" /V";
  edit_invoke_command(context, nullptr, "MERROW", operand.c_str());
}

// Describes the document, runs the verification and shows its outcome. The return value is 0 for
// every outcome, since failures are reported by dialog or message line.
int verify_command(QuilletCONTEXT* context, tele* document, plugin_instance& instance, const char* args) {
  (void)document;
  (void)args;
  source_desc desc;
  describe_document(context, desc, instance);
  // Must be read after describe_document, which replaces the buffer. The instance keeps owning it.
  const char* events = instance.events_path ? instance.events_path : "";
  const int result = run_verification(context, desc.system.c_str(), desc.source_name.c_str(), events,
                                      instance.options, "", desc.change_managed ? 1 : 0, 0, desc.local ? 1 : 0);
  // Done before the result is looked at, so the view leaves read-only mode on failed and stopped
  // runs as well.
  edit_invoke_command(context, nullptr, "READONLY", "OFF");
  switch (result) {
    case kRunClean:
    case kRunWarnings:
    case kRunErrors:
      // Clean runs show the events too; the message line comes last, after the commands that open
      // other views.
      show_events_in_editor(context, events);
      show_listing_in_editor(context, *instance.options);
      if (result == kRunClean) show_on_message_line(context, kMsgClean);
      if (result == kRunWarnings) show_on_message_line(context, kMsgWarningsOnly);
      break;
    case kRunInternal:
      show_dialog(kMsgInternal, 16429, 3);
      break;
    case kRunNoListing:
      show_dialog(kMsgNoListing, 16420, 4);
      break;
    case kRunExhausted:
      show_dialog(kMsgNoInstance, 16419, 5);
      break;
    case kRunHostMissing:
      // The listing is still shown for this result, but not the events.
      show_listing_in_editor(context, *instance.options);
      show_dialog(kMsgHostMissing, 16417, 6);
      break;
    case kRunStopped:
      show_on_message_line(context, kMsgStopped);
      break;
    default:
      break;
  }
  return 0;
}

// The notebook from its own library, bound on first use: the window system
// it needs is loaded only when a user asks for the notebook. A notebook that
// cannot be loaded leaves the options as they are and verifies nothing.
void show_options_notebook(void* view, verify_options& options, const std::string& system_name) {
  // The library stays loaded for the life of the process, as the window
  // system it brings does: its reference is never dropped. The notebook
  // library links this one, so dropping it here (at the process's end,
  // after the editor let go of this plug-in) would unload the very code
  // that drops it.
  struct notebook_entries {
    // Must stay declared before show: members are initialised in declaration order, and the lookup
    // below needs the loaded library.
    plat::ModuleHandle library = plat::loadLibrary("rpgnotebook");
    decltype(&RpgVerifyOptionsNotebook) show =
        reinterpret_cast<decltype(&RpgVerifyOptionsNotebook)>(plat::procAddress(library, "RpgVerifyOptionsNotebook"));
  };
  const notebook_entries* notebook = plat::boundOnce<notebook_entries>();
  // Cleared on each use because the flag lives in the options, which may carry a 1 from the last
  // notebook or from a stored record. If the notebook cannot be bound it stays 0, and the caller
  // stops there.
  options.verify_after_notebook = 0;
  if (notebook) notebook->show(view, &options, system_name.c_str());
}

// Edits the options in the notebook over the editor's view; a notebook
// closed with OK verifies at once with the rest of the argument text.
int options_command(QuilletCONTEXT* context, tele* document, plugin_instance& instance, const char* args) {
  source_desc desc;
  describe_document(context, desc, instance);
  verify_options& options = *instance.options;
  show_options_notebook(edit_query_current_view(context), options, desc.system);
  // Without the request to verify, the edited options remain in the instance for later commands,
  // but nothing is saved as default.
  if (!options.verify_after_notebook) return 0;
  // The verify takes the text after the first word of the arguments.
  const char* rest = args ? args : "";
  while (*rest == ' ') ++rest;
  for (int n = 0; *rest && *rest != ' ' && n < 511; ++n) ++rest;
  while (*rest == ' ') ++rest;
  // Called directly and not through run_command, whose busy flag is already set for this command
  // and would refuse it.
  verify_command(context, document, instance, rest);
  // A refresh holds for one run. Clearing it before the save also keeps it out of the stored
  // default.
  options.refresh_cache = 0;
  if (options.save_as_default) {
    const int failure = save_verify_options(options);
    if (failure != 0) {
      show_dialog(kMsgSaveFailed, 16432, 8, kDialogStyle, "RPGCHECK.INI");
      show_dialog(kMsgCallFailed, 0, 9, kLogOnlyStyle, "UtilGAWritePrfData", IString(std::to_string(failure).c_str()));
    }
  }
  return 0;
}

// Opens the converted source in the editor: a view of an earlier
// conversion is closed first.
void show_converted_file(QuilletCONTEXT* context, const std::string& path) {
  const int found = edit_invoke_command(context, nullptr, "GODOC FIND", path.c_str());
  if (found == 0 || found == 3) {
    edit_invoke_command(context, nullptr, "QUIT", "");
    edit_invoke_command(context, nullptr, "SSHOW", "");
  }
  edit_invoke_command(context, nullptr, "LX", path.c_str());
}

// Converts the fixed-form calculations (RPGCS: the selection or the cursor
// line; RPGCA: the whole document) into a file of the temporary directory
// named after the member, and opens it.
int convert_command(QuilletCONTEXT* context, tele* element, plugin_instance& instance, int selection_only) {
  // Needed here for the member name; as a side effect it also renews the events path and may fill
  // the listing directory.
  source_desc desc;
  describe_document(context, desc, instance);
  char temp[256];
  if (UtilGetEnv("MERROWTMPDIR", temp, sizeof temp) != 0 || !temp[0]) std::strcpy(temp, ".");
  std::string member = desc.member.empty() ? std::string("Untitled") : desc.member;
  if (member.size() >= 2 && member.front() == '"') member = member.substr(1, member.size() - 2);
  const std::string path = std::string(temp) + "/" + member + ".IRP";
  // The editor opens the file only when the conversion returns 0. The command itself reports
  // success either way.
  if (convert_calculations(path, element, context, selection_only) == 0) show_converted_file(context, path);
  return 0;
}

int convert_selection_command(QuilletCONTEXT* context, tele* element, plugin_instance& instance, const char*) {
  return convert_command(context, element, instance, 1);
}

int convert_all_command(QuilletCONTEXT* context, tele* element, plugin_instance& instance, const char*) {
  return convert_command(context, element, instance, 0);
}

using handler = int (*)(QuilletCONTEXT*, tele*, plugin_instance&, const char*);
// Each name must be exactly five characters: run_command compares five and hands on the text from
// the sixth as arguments.
struct command_entry {
  const char* name;
  handler run;
};
const command_entry kCommands[] = {
    {"RPGPV", verify_command},
    {"RPGOD", options_command},
    {"RPGCS", convert_selection_command},
    {"RPGCA", convert_all_command},
};

// Returns 0 with a complete instance in the slot, or 1 with the slot null. A null slot is refused
// by run_command and ignored by close_instance, so a failed open needs no clean-up by the caller.
int open_instance(void** slot) {
  *slot = nullptr;
  auto* instance = new (std::nothrow) plugin_instance{nullptr, 0, nullptr};
  if (!instance) {
    show_dialog(kMsgNoInstance, 16419, 1);
    return 1;
  }
  instance->options = new (std::nothrow) verify_options;
  if (!instance->options) {
    delete instance;
    show_dialog(kMsgNoInstance, 16419, 1);
    return 1;
  }
  // A stored record carries its own save_as_default; the defaults give 0.
  std::memset(instance->options, 0, sizeof(verify_options));
  instance->options->save_as_default = 0;
  if (!load_verify_options(*instance->options)) set_default_options(*instance->options);
  *slot = instance;
  return 0;
}

// Clearing the slot makes a second close harmless, and a command sent after the close is refused.
int close_instance(void** slot) {
  if (!slot || !*slot) return 0;
  auto* instance = static_cast<plugin_instance*>(*slot);
  delete[] instance->events_path;
  delete instance->options;
  delete instance;
  *slot = nullptr;
  return 0;
}

// Returns 1 when the command is unknown, refused as busy or ended by an exception; otherwise the
// handler's own result.
int run_command(QuilletCONTEXT* context, tele* document, const char* text, void** slot) {
  if (!slot || !*slot || !text) return 1;
  const command_entry* found = nullptr;
  for (const auto& c : kCommands)
    if (std::strncmp(text, c.name, 5) == 0) found = &c;
  if (!found) return 1;
  // Setting and testing in one atomic step lets just one of two simultaneous callers through. The
  // refused caller returns without clearing the flag, which belongs to the command still running.
  if (command_busy.exchange(true)) {
    show_dialog(kMsgBusy, 16423, 7);
    return 1;
  }
  int result = 0;
  // An exception must not skip the reset of the flag below, or every later command in the process
  // would be refused as busy.
  try {
    result = found->run(context, document, *static_cast<plugin_instance*>(*slot), text + 5);
  } catch (...) {
    result = 1;
  }
  command_busy = false;
  return result;
}

}  // namespace

// Clears the record first, so each option not named here is off, zero or an empty string; the
// empty listing directory is later filled by describe_document.
void set_default_options(verify_options& options) {
  std::memset(&options, 0, sizeof options);
  std::strcpy(options.listing_file, "VERIFY.LST");
  options.lines_per_page = 60;
  // The count of 3 includes the terminator. The text must agree with the number set above.
  std::memcpy(options.lines_per_page_text, "60", 3);
  options.srtseq_library_choice = 65535;
  std::strcpy(options.langid, "*JOBRUN");
}

}  // namespace rpgcheck

// The single entry for every call type. No exception may leave it, since the caller expects a C
// function; one that arrives here becomes kRunInternal.
extern "C" int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele* element, char* command,
                          void** instanceSlot) {
  using namespace rpgcheck;
  try {
    switch (callType) {
      case kLScompOpen:
        return instanceSlot ? open_instance(instanceSlot) : 1;
      case kLScompCommand:
        return run_command(context, element, command, instanceSlot);
      case kLScompClose:
        return close_instance(instanceSlot);
      case kCallRunWithoutEditor: {
        if (!instanceSlot) return kRunInternal;
        // For this call type the slot argument is the address of a call block, not of an instance
        // pointer. No instance is opened and the busy flag is not consulted; the options come from
        // the caller's block and the source counts as local.
        const auto* block = reinterpret_cast<const verify_call_block*>(instanceSlot);
        return run_verification(nullptr, block->system_name, block->source_name, block->events_path,
                                block->options, "", 0, 0, 1);
      }
      default:
        // Call types not handled here are accepted without doing anything.
        return 0;
    }
  } catch (...) {
    return kRunInternal;
  }
}
