#pragma once

// --input: the files whose lines are read in turn, as standard input's are, each opened as it is
// named and named in the messages about its lines.

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/line_rules.h"

namespace tamrela::cli {

// What --input takes for standard input.
inline constexpr std::string_view kStandardInputArgument = "-";

// An input read whole before the run, with the name its messages give it.
struct HeldInput {
  InputName name{};
  std::string bytes{};
};

// One input: standard input, or an open file that is closed with it.
class InputFile {
 public:
  // Standard input as the run reads it without --input, named as it always was.
  explicit InputFile(ByteSource& standardInput) : source_(&standardInput) {}
  // The file at `path`, or standard input for "-": nothing when it cannot be read, `why` then
  // telling why ("No such file or directory", "it is a folder").
  static std::optional<InputFile> Open(const std::string& path, ByteSource& standardInput,
                                       std::string& why);
  // The bytes of an input read before, read again from memory under its own name.
  explicit InputFile(const HeldInput& held);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  ByteSource& source() { return *source_; }
  const ByteSource& source() const { return *source_; }
  const InputName& name() const { return name_; }

 private:
  InputFile() = default;

  ByteSource* source_ = nullptr;
  std::unique_ptr<ByteSource> own_;  // a file's, read from its own descriptor, or held bytes
  int descriptor_ = -1;              // closed with the input
  InputName name_{};
};

// The inputs --input names, in turn, standard input once however often "-" is named (it has
// ended after the first); those that cannot be read are told on `err`, "cannot read
// notes.txt: No such file or directory", and left out, `failed` then set. With `held`, the
// inputs are those bytes, in turn, in place of the paths, which were read into them before.
class InputFiles {
 public:
  InputFiles(std::span<const std::string> paths, ByteSource& standardInput, std::ostream& err,
             const std::vector<HeldInput>* held = nullptr)
      : paths_(paths), standardInput_(standardInput), err_(err), held_(held) {}
  // The next input that can be read, or nothing after the last.
  std::optional<InputFile> Next();
  bool failed() const { return failed_; }

 private:
  std::span<const std::string> paths_;
  std::size_t next_ = 0;
  ByteSource& standardInput_;
  std::ostream& err_;
  bool standardInputTaken_ = false;
  bool failed_ = false;
  const std::vector<HeldInput>* held_;
};

// A note on `err` when the TEXT argument, which is coloured as the text it is, is also the name of
// a regular file here: the person who typed it may have meant the file's lines, which --input
// reads. The program gives it only when standard error is a terminal, so that no script that
// colours such a word finds anything new in its log.
void NoteTextNamingAFile(const std::string& text, std::ostream& err);

}  // namespace tamrela::cli
