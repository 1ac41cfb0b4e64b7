// Side text files cut into named sections: the help sources of a project
// (".ipf", ".ipm", ".wzf"), its notebook texts (".txc") and, in
// txmfile.h, its message texts (".txm"). A section starts at a line its file
// kind recognises and runs to the line before the next one. A file is read
// once into the table, changed there and written back whole.
//
// A user's text line shaped like a section start would split the section
// when the file is read again; such lines are escaped as they are stored
// (see escapeLine) and given back as written by extract.
#pragma once

#include <list>
#include <string>
#include "platform/win/exports.h"

class PLAT_EXPORT IndxFile {
public:
  struct IndexHeader {
    std::string name;
    std::string text;  // its lines, each ending in a line feed but perhaps the file's last
  };

  explicit IndxFile(std::string fileName);
  IndxFile();  // the file "test"
  IndxFile(const IndxFile& other) = default;
  virtual ~IndxFile();
  IndxFile& operator=(const IndxFile&) = delete;

  // Reads the file into a new table; a file that cannot be read gives an
  // empty table, and one that holds nothing but line ends is rewritten as
  // the single character 0x1A.
  virtual void createIndexTable();
  // The section name a line starts, or empty when it continues the section.
  virtual std::string newSectionBegins(const std::string& line) = 0;

  IndexHeader* getHeader(const std::string& name);
  IndexHeader* getHeader(const std::string& name, const IndexHeader* after);
  void addNewHeader(IndexHeader header);
  const std::list<IndexHeader>& sections() const { return table_; }

  virtual std::string extract(const std::string& name);
  // Replaces the text of the section of that name, or appends one; 1.
  virtual int save(const std::string& text, const std::string& name);
  virtual void remove(const std::string& name);
  void remove(IndexHeader* header);
  // Writes the table to `fileName`, or to the object's own file when it is
  // empty, replacing the file only once it is written whole; 1, or 0 when it
  // cannot be written.
  virtual int writeToFile(const std::string& fileName = {}) const;
  int writeToFileAutosave(const std::string& fileName = {}) const { return writeToFile(fileName); }
  const std::string& fileName() const { return fileName_; }
  std::string getFileName() const { return "test"; }

  // The file content of a table without sections.
  static constexpr char kEndMark = 0x1A;

protected:
  // Whether a line would start a section whatever the file read before it.
  virtual bool sectionShaped(const std::string& line) const = 0;
  // The escape of a line's first character, and the reverse: a line is
  // escaped when it is shaped like a section start, or is the escape of a
  // line that is; every other line is stored as it is.
  virtual std::string escapeFirst(char c) const;
  virtual bool unescapeFirst(const std::string& line, char& c, std::size_t& length) const;
  // The user's lines escaped, from the line numbered `fromLine` (0 first).
  std::string escapeText(const std::string& text, std::size_t fromLine = 0) const;
  std::string unescapeText(const std::string& text, std::size_t fromLine = 0) const;
  std::list<IndexHeader>& table() { return table_; }
  // Stores the section before `before` (the end when null) when it is new.
  int saveAt(const std::string& text, const std::string& name, const IndexHeader* before);

private:
  bool escapable(const std::string& line, int depth = 0) const;
  std::string fileName_;
  std::list<IndexHeader> table_;
};

// Help sources in the IPF tag language: sections start at ":userdoc.",
// ":euserdoc.", imbed lines ".im " and headings with a numeric "res=".
class PLAT_EXPORT HlpFile : public IndxFile {
public:
  // `fileStub` + `extension` (".ipf" when empty); ".wzf" files keep each
  // panel as written, with its own heading line.
  HlpFile(const std::string& fileStub, const std::string& extension);
  HlpFile(const HlpFile& other) = default;

  void createIndexTable() override;
  std::string newSectionBegins(const std::string& line) override;
  std::string extract(const std::string& name) override;
  int save(const std::string& text, const std::string& name) override { return save(text, std::string(), name); }
  int save(const std::string& text, const std::string& title, const std::string& name);
  bool hasUserDoc() const { return hasUserDoc_; }

  // Writes the project's master help source `fileStub` + ".ipf" unless it is
  // there: the framed document imbedding the message and part help.
  static bool createMasterHelpSource(const std::string& fileStub);
  static int getDriveNameFromFileName(const std::string& path);
  // The part of `path` after its last separator; `path` keeps what is before it.
  static std::string stripProjectNameFromFileName(std::string& path);
  // Renames a project's help source to the new stub and points its imbed
  // lines at the new name: 0 done, 1 the new file is there, 2 the old one
  // has no section, 3 its imbed or ":userdoc." lines are missing, 4 the
  // rename failed, 5 the write failed.
  static int renameFileName(const std::string& oldStub, const std::string& newStub);

protected:
  bool sectionShaped(const std::string& line) const override;
  std::string escapeFirst(char c) const override;
  bool unescapeFirst(const std::string& line, char& c, std::size_t& length) const override;

private:
  bool hasUserDoc_ = false;
  bool plainSections_ = false;
};

// Notebook texts: a section per part, started by "&$%" and the part's ID.
class PLAT_EXPORT TxcFile : public IndxFile {
public:
  explicit TxcFile(const std::string& fileStub = "test");
  TxcFile(const TxcFile& other) = default;

  std::string newSectionBegins(const std::string& line) override;
  std::string extract(const std::string& id) override;
  // 0 when the ID is not all digits; 1 otherwise, the text stored when it differs.
  int save(const std::string& text, const std::string& id) override;
  using IndxFile::remove;
  void remove(const std::string& id) override;

protected:
  bool sectionShaped(const std::string& line) const override;
};

// True when the text is one or more decimal digits.
PLAT_EXPORT bool allDigits(const std::string& text);
