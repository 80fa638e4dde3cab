// Reading a command's source and writing its output, with file-system
// failures turned into the command's reasons.
#ifndef DUNRA_COMMANDS_FILE_STEPS_H_
#define DUNRA_COMMANDS_FILE_STEPS_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/command_error.h"
#include "platform/file_system.h"
#include "platform/safe_write.h"

namespace dunra {

// How long a command's source may be, and how a longer one is refused.
struct SourceLimit {
  int64_t max_size;
  Failure failure;
  const char* reason;
};

// Reads path whole, with the permission bits and identity of the file
// that was read. A file longer than limit.max_size is refused from its
// length with the limit's failure and reason; other failures are
// kCannotRead with the system's reason.
FileContent ReadSource(FileSystem& fs, const std::string& path, const SourceLimit& limit);
// The same into file, reusing its storage.
void ReadSource(FileSystem& fs, const std::string& path, const SourceLimit& limit,
                FileContent& file);

// As ReadSource into file, but a large file may be mapped rather than
// read: call RequireWhole before writing what was made from it.
void MapSource(FileSystem& fs, const std::string& path, const SourceLimit& limit,
               FileContent& file);

// Throws CommandError(kCannotRead) when file was mapped and has since
// lost bytes, which then read as zeros.
void RequireWhole(const FileContent& file);

// Runs step, which works on what was read of file, then RequireWhole(file)
// whether step succeeded or threw a CommandError: a mapped file cut short
// meanwhile is the reason to give, not what its zeros did to the step.
template <typename Step>
void RunThenRequireWhole(const FileContent& file, Step step) {
  try {
    step();
  } catch (const CommandError&) {
    RequireWhole(file);
    throw;
  }
  RequireWhole(file);
}

// Looks at what stands under an output's name before anything is
// written. Throws CommandError: kCannotWrite for anything but a regular
// file or a symlink (only those are ever replaced), kOutputExists when
// existing is kKeep and the name is taken.
FileEntry CheckOutputName(FileSystem& fs, const std::string& output, ExistingFile existing);

// Throws CommandError(kOutputIsSource) when output names source as
// written ("a.dun", "./a.dun").
void RefuseSourceAsOutput(const std::string& source, const std::string& output);

// The same for any other name of the source: output_entry (from
// CheckOutputName) leads to the file of source_identity (a hard link,
// a path through a linked folder, a symlink to it).
void RefuseSourceAsOutput(const std::string& output, const FileEntry& output_entry,
                          const std::optional<FileIdentity>& source_identity);

// How an output made from source is written: with the source's access
// and modification time, where it has them.
SafeWriteOptions OutputOptions(const FileContent& source, ExistingFile existing,
                               Durability durability);

// Writes the pieces as path through WriteFileSafely. Throws kOutputExists
// when options.existing is kKeep and path exists, kCannotWrite for the
// rest.
void WriteOutput(FileSystem& fs, const std::string& path,
                 std::span<const std::span<const uint8_t>> pieces, const SafeWriteOptions& options);
inline void WriteOutput(FileSystem& fs, const std::string& path,
                        std::initializer_list<std::span<const uint8_t>> pieces,
                        const SafeWriteOptions& options) {
  WriteOutput(fs, path, {pieces.begin(), pieces.size()}, options);
}

}  // namespace dunra

#endif  // DUNRA_COMMANDS_FILE_STEPS_H_
