/*
 * Parses the dialog, menu, accelerator and help table blocks into structs, and converts those
 * structs to and from byte payloads. A block handler fills a struct from the lexer, encodes it and
 * adds the bytes to the context; the decode functions do the reverse for a program that loaded the
 * library. Payloads carry no field names, so an encoder and its decoder must handle the same
 * fields in the same order. Each payload begins with a format number, and each decoder ends by
 * checking that no bytes are left over.
 */
#include "platform/win/resourcetemplates.h"

#include <algorithm>
#include <cctype>

#include "platform/win/error.h"
#include "platform/win/paths.h"

namespace plat {

namespace {

// Readers accept this value only, so a changed payload layout needs a new number, or old payloads
// would be misread instead of rejected.
constexpr std::uint32_t kFormat = 1;

class Writer {
public:
  void u32(std::uint32_t v) {
    // Shifting makes the byte order independent of the machine: 0x1234 is stored as 34 12 00 00.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void text(const std::string& s) {
    // The length counts bytes and no terminator follows, so a text may itself contain zero bytes.
    u32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  std::string take() { return std::move(out_); }
private:
  std::string out_;
};

// Reads a payload front to back with a bounds check before every access. pos_ never exceeds the
// data size, which keeps the subtractions in need and count from wrapping. It holds only a view,
// so the payload must outlive the reader.
class Reader {
public:
  Reader(std::string_view data, const char* what) : data_(data), what_(what) {}
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    // Without the unsigned char cast a byte such as 0xFF could be sign-extended and set all the
    // higher bits too.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::string text() {
    const std::uint32_t n = u32();
    // substr would quietly return a shorter text when the data ends early, so the length is
    // checked first.
    need(n);
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  // A count of items of at least minSize bytes each that the rest can hold.
  std::uint32_t count(size_t minSize) {
    const std::uint32_t n = u32();
    // Checked before the caller sizes a vector, so a damaged count cannot request a huge
    // allocation. Dividing avoids the overflow that n * minSize could have: with 20 bytes left and
    // minSize 8, at most 2 items pass.
    if (n > (data_.size() - pos_) / minSize) damaged();
    return n;
  }
  void format() {
    if (u32() != kFormat) damaged();
  }
  void end() {
    if (pos_ != data_.size()) damaged();
  }
private:
  void need(size_t n) {
    // Compares against what is left rather than computing pos_ + n, which could overflow for a
    // large n.
    if (data_.size() - pos_ < n) damaged();
  }
  [[noreturn]] void damaged() const {
    throw Error(std::string("damaged ") + what_ + " at offset " + std::to_string(pos_));
  }
  std::string_view data_;
  const char* what_;
  size_t pos_ = 0;
};

// Writes the item count, then each item followed by its own child list. An item without children
// still gets a child count of 0, which readItems relies on when it recurses for every item.
void writeItems(Writer& w, const std::vector<MenuItemTemplate>& items) {
  w.u32(static_cast<std::uint32_t>(items.size()));
  for (const MenuItemTemplate& item : items) {
    w.u32(item.id);
    w.u32(item.flags);
    w.text(item.text);
    writeItems(w, item.items);
  }
}

std::vector<MenuItemTemplate> readItems(Reader& r, int depth) {
  // Bounds the recursion on damaged data. parseMenuItems stops at depth 8, so menus compiled from
  // scripts stay well below this limit.
  if (depth > 32) throw Error("damaged menu: submenus nested too deep");
  // The smallest item takes 16 bytes: id, flags, text length and child count, 4 bytes each.
  std::vector<MenuItemTemplate> items(r.count(16));
  for (MenuItemTemplate& item : items) {
    item.id = r.u32();
    item.flags = r.u32();
    item.text = r.text();
    item.items = readItems(r, depth + 1);
  }
  return items;
}

std::string upperCase(std::string s) {
  // toupper is undefined for negative values, which a plain char above 0x7F can have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::int32_t expectCoordinate(ScriptLexer& lex, const char* what) {
  const std::int64_t v = lex.expectNumber(what);
  // Script coordinates are limited to the signed 16-bit range, although the payload stores 32
  // bits.
  if (v < -32768 || v > 32767) lex.failHere(std::string(what) + " out of range");
  return static_cast<std::int32_t>(v);
}

// x, y, width, height
void expectRect(ScriptLexer& lex, std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) {
  x = expectCoordinate(lex, "x");
  lex.expectPunct(',');
  y = expectCoordinate(lex, "y");
  lex.expectPunct(',');
  w = expectCoordinate(lex, "width");
  lex.expectPunct(',');
  h = expectCoordinate(lex, "height");
  // Positions may be negative and a size may be zero.
  if (w < 0 || h < 0) lex.failHere("width and height must not be negative");
}

// Reads one braced item list and calls itself for each SUBMENU; depth is 0 for the list directly
// under MENU.
std::vector<MenuItemTemplate> parseMenuItems(ScriptLexer& lex, int depth) {
  std::vector<MenuItemTemplate> items;
  lex.expectPunct('{');
  while (!lex.accept('}')) {
    if (lex.atEnd()) lex.failHere("missing \"}\" at the end of a menu");
    const std::string kind = lex.expectWord("ITEM, SUBMENU or SEPARATOR");
    MenuItemTemplate item;
    if (equalsNoCase(kind, "SEPARATOR")) {
      // A separator has no id, text or options in the script, so id stays 0 and text stays empty.
      item.flags = MenuItemTemplate::separator;
      items.push_back(item);
      continue;
    }
    const bool sub = equalsNoCase(kind, "SUBMENU");
    if (!sub && !equalsNoCase(kind, "ITEM"))
      lex.failHere("expected ITEM, SUBMENU or SEPARATOR, not \"" + kind + "\"");
    item.id = lex.expectId("a menu item id");
    item.text = lex.expectString("the menu text");
    // Options and the keyword of the next item are both words, so the loop looks before it
    // consumes. In ITEM 12 "E~xit" DISABLED ITEM 13, DISABLED is taken and the second ITEM is left
    // for the outer loop.
    while (lex.peek().kind == Token::Word) {
      const std::string option = lex.peek().text;
      if (equalsNoCase(option, "DISABLED"))
        item.flags |= MenuItemTemplate::disabled;
      else if (equalsNoCase(option, "CHECKED"))
        item.flags |= MenuItemTemplate::checked;
      else
        break;
      lex.next();
    }
    if (sub) {
      // Eight SUBMENU levels are accepted: the eighth is met at depth 7 and its list is read at
      // depth 8, where a ninth fails.
      if (depth >= 8) lex.failHere("submenus nested too deep");
      // Set even when the braces are empty, so a submenu without items still differs from a plain
      // item.
      item.flags |= MenuItemTemplate::submenu;
      item.items = parseMenuItems(lex, depth + 1);
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

// The comparison in parseDialogBlock is exact, so entries must be upper case. decodeDialog does
// not check types against this list.
const std::vector<std::string>& dialogControlTypes() {
  static const std::vector<std::string> types = {
      "STATIC", "ENTRYFIELD", "MLE", "PUSHBUTTON", "DEFPUSHBUTTON", "RADIOBUTTON", "CHECKBOX",
      "GROUPBOX", "LISTBOX", "COMBOBOX", "SPINBUTTON", "SLIDER", "PROGRESS", "NOTEBOOK", "CANVAS", "CONTAINER", "UPDOWN"};
  return types;
}

std::string encodeDialog(const DialogTemplate& d) {
  Writer w;
  w.u32(kFormat);
  w.text(d.title);
  for (std::int32_t v : {d.x, d.y, d.width, d.height}) w.i32(v);
  w.u32(static_cast<std::uint32_t>(d.controls.size()));
  for (const DialogControl& c : d.controls) {
    w.u32(c.id);
    w.text(c.type);
    w.text(c.text);
    for (std::int32_t v : {c.x, c.y, c.width, c.height}) w.i32(v);
  }
  return w.take();
}

DialogTemplate decodeDialog(std::string_view payload) {
  Reader r(payload, "dialog template");
  r.format();
  DialogTemplate d;
  d.title = r.text();
  d.x = r.i32();
  d.y = r.i32();
  d.width = r.i32();
  d.height = r.i32();
  // The smallest control takes 28 bytes: id, two text lengths and four coordinates, 4 bytes each.
  d.controls.resize(r.count(28));
  for (DialogControl& c : d.controls) {
    c.id = r.u32();
    c.type = r.text();
    c.text = r.text();
    c.x = r.i32();
    c.y = r.i32();
    c.width = r.i32();
    c.height = r.i32();
  }
  r.end();
  return d;
}

std::string encodeMenu(const MenuTemplate& menu) {
  Writer w;
  w.u32(kFormat);
  writeItems(w, menu.items);
  return w.take();
}

MenuTemplate decodeMenu(std::string_view payload) {
  Reader r(payload, "menu");
  r.format();
  MenuTemplate menu;
  menu.items = readItems(r, 0);
  r.end();
  return menu;
}

// Each entry is the key text and then the command: "F3" with command 12 takes 10 bytes, 02 00 00
// 00 'F' '3' 0C 00 00 00.
std::string encodeAccelerators(const std::vector<AcceleratorEntry>& table) {
  Writer w;
  w.u32(kFormat);
  w.u32(static_cast<std::uint32_t>(table.size()));
  for (const AcceleratorEntry& e : table) {
    w.text(e.key);
    w.u32(e.command);
  }
  return w.take();
}

std::vector<AcceleratorEntry> decodeAccelerators(std::string_view payload) {
  Reader r(payload, "accelerator table");
  r.format();
  // The minimum of 8 bytes is the length of an empty key plus the command.
  std::vector<AcceleratorEntry> table(r.count(8));
  for (AcceleratorEntry& e : table) {
    e.key = r.text();
    e.command = r.u32();
  }
  r.end();
  return table;
}

// Entries have a fixed size of 8 bytes, so a table of two takes 24 bytes: format, count and 2 * 8.
std::string encodeHelpTable(const std::vector<HelpTableEntry>& table) {
  Writer w;
  w.u32(kFormat);
  w.u32(static_cast<std::uint32_t>(table.size()));
  for (const HelpTableEntry& e : table) {
    w.u32(e.window);
    w.u32(e.panel);
  }
  return w.take();
}

std::vector<HelpTableEntry> decodeHelpTable(std::string_view payload) {
  Reader r(payload, "help table");
  r.format();
  std::vector<HelpTableEntry> table(r.count(8));
  for (HelpTableEntry& e : table) {
    e.window = r.u32();
    e.panel = r.u32();
  }
  r.end();
  return table;
}

void parseDialogBlock(ScriptContext& context, int line) {
  ScriptLexer& lex = context.lexer();
  const std::uint32_t id = lex.expectId("a dialog id");
  DialogTemplate d;
  d.title = lex.expectString("the dialog title");
  expectRect(lex, d.x, d.y, d.width, d.height);
  lex.expectPunct('{');
  while (!lex.accept('}')) {
    if (lex.atEnd()) lex.failHere("missing \"}\" at the end of DIALOG");
    DialogControl c;
    // Script types match in any case, and the payload always stores them in upper case.
    c.type = upperCase(lex.expectWord("a control type"));
    const auto& types = dialogControlTypes();
    if (std::find(types.begin(), types.end(), c.type) == types.end())
      lex.failHere("unknown control type \"" + c.type + "\"");
    const int controlLine = lex.peek().line;
    c.id = lex.expectId("a control id");
    // Ids must be unique within a dialog except 0xFFFFFFFF, which may repeat. A script has to
    // write it as 0xFFFFFFFF or 4294967295, because expectId rejects -1.
    for (const DialogControl& other : d.controls)
      if (other.id == c.id && c.id != 0xFFFFFFFFu)
        lex.fail(controlLine, "control id " + std::to_string(c.id) + " is used twice in dialog " +
                                  std::to_string(id));
    c.text = lex.expectString("the control text");
    expectRect(lex, c.x, c.y, c.width, c.height);
    d.controls.push_back(std::move(c));
  }
  // Added only after the closing brace, at the keyword's line, which is where a second dialog with
  // this id is reported.
  context.add(ResourceType::Dialog, id, encodeDialog(d), line);
}

void parseMenuBlock(ScriptContext& context, int line) {
  ScriptLexer& lex = context.lexer();
  const std::uint32_t id = lex.expectId("a menu id");
  MenuTemplate menu;
  menu.items = parseMenuItems(lex, 0);
  context.add(ResourceType::Menu, id, encodeMenu(menu), line);
}

void parseAcceleratorsBlock(ScriptContext& context, int line) {
  ScriptLexer& lex = context.lexer();
  const std::uint32_t id = lex.expectId("an accelerator table id");
  std::vector<AcceleratorEntry> table;
  lex.expectPunct('{');
  while (!lex.accept('}')) {
    if (lex.atEnd()) lex.failHere("missing \"}\" at the end of ACCELERATORS");
    AcceleratorEntry e;
    e.key = lex.expectString("a key such as \"Ctrl+S\"");
    // Only an empty key is rejected; the key text is not interpreted here, and repeated keys are
    // kept in script order.
    if (e.key.empty()) lex.failHere("an accelerator key must not be empty");
    e.command = lex.expectId("a command id");
    table.push_back(std::move(e));
  }
  context.add(ResourceType::Accelerators, id, encodeAccelerators(table), line);
}

// A window has one help panel, and panels are numbered from 1.
void parseHelpTableBlock(ScriptContext& context, int line) {
  ScriptLexer& lex = context.lexer();
  const std::uint32_t id = lex.expectId("a help table id");
  std::vector<HelpTableEntry> table;
  lex.expectPunct('{');
  while (!lex.accept('}')) {
    if (lex.atEnd()) lex.failHere("missing \"}\" at the end of HELPTABLE");
    const int entryLine = lex.peek().line;
    HelpTableEntry e;
    e.window = lex.expectId("a window id");
    // Only the window must be unique; several windows may share one panel.
    for (const HelpTableEntry& other : table)
      if (other.window == e.window)
        lex.fail(entryLine, "window id " + std::to_string(e.window) + " is listed twice in help table " +
                                std::to_string(id));
    e.panel = lex.expectId("a help panel id");
    // expectId allows 0, so the lower bound for panels needs its own test. A window id of 0 is
    // accepted.
    if (e.panel == 0) lex.fail(entryLine, "help panel ids start at 1");
    table.push_back(e);
  }
  context.add(ResourceType::HelpTable, id, encodeHelpTable(table), line);
}

}  // namespace plat
