/*
 * Turns the FileSystem's reads, lookups and writes into CommandError values that carry a Failure
 * and a reason the user can read. A source is read or mapped into a FileContent under a
 * SourceLimit. Before writing, the output name goes through CheckOutputName and the two
 * RefuseSourceAsOutput checks. OutputOptions then carries the source's access and modification
 * time into WriteOutput. Mapped sources must pass RequireWhole before what was made from them is
 * trusted.
 */
#include "commands/file_steps.h"

#include <cerrno>
#include <filesystem>

#include "commands/quoted_name.h"

namespace dunra {
namespace {

// Marked noreturn so callers need no return after it; both RefuseSourceAsOutput forms give this
// same message.
[[noreturn]] void ThrowOutputIsSource(const std::string& output) {
  throw CommandError(Failure::kOutputIsSource,
                     "the output " + QuotedName(output) + " would replace its source");
}

}  // namespace

FileContent ReadSource(FileSystem& fs, const std::string& path, const SourceLimit& limit) {
  FileContent file;
  ReadSource(fs, path, limit, file);
  return file;
}

namespace {

// Shared body of ReadSource and MapSource: may_map picks MapFileInto or ReadFileInto, and both are
// handed limit.max_size.
void ReadOrMapSource(FileSystem& fs, const std::string& path, const SourceLimit& limit,
                     FileContent& file, bool may_map) {
  // Storage kept from an earlier mapped file is no mapping of this one.
  file.mapped.reset();
  try {
    if (may_map) {
      fs.MapFileInto(path, limit.max_size, file);
    } else {
      fs.ReadFileInto(path, limit.max_size, file);
    }
  } catch (const FileError& e) {
    // EFBIG gets the limit's own failure and reason (for kCompressedFileLimit, kNotCompressed with
    // "longer than any can be"); every other FileError becomes kCannotRead with the system's text.
    if (e.error_number() == EFBIG) throw CommandError(limit.failure, limit.reason);
    throw CommandError(Failure::kCannotRead, e.what());
  }
}

}  // namespace

void ReadSource(FileSystem& fs, const std::string& path, const SourceLimit& limit,
                FileContent& file) {
  ReadOrMapSource(fs, path, limit, file, false);
}

void MapSource(FileSystem& fs, const std::string& path, const SourceLimit& limit,
               FileContent& file) {
  ReadOrMapSource(fs, path, limit, file, true);
}

// StillWhole makes the decision; a file that has since lost bytes is reported as kCannotRead with
// kFileChanged.
void RequireWhole(const FileContent& file) {
  if (!StillWhole(file)) {
    throw CommandError(Failure::kCannotRead, kFileChanged);
  }
}

// The returned entry is kept for the identity form of RefuseSourceAsOutput. A failed lookup is
// reported as a write failure, because the output cannot be placed there.
FileEntry CheckOutputName(FileSystem& fs, const std::string& output, ExistingFile existing) {
  FileEntry entry;
  try {
    entry = fs.LookUp(output);
  } catch (const FileError& e) {
    throw CommandError(Failure::kCannotWrite,
                       "cannot write " + QuotedName(output) + ": " + e.what());
  }
  // Only kNone, which means nothing stands under the name, may be written under either
  // ExistingFile setting.
  if (entry.kind == FileEntry::Kind::kOther) {
    throw CommandError(Failure::kCannotWrite,
                       "cannot replace " + QuotedName(output) + ": not a regular file");
  }
  // kReplace accepts any existing entry that got past the check above. kKeep refuses any existing
  // entry, and WriteOutput checks this again at write time.
  if (entry.kind != FileEntry::Kind::kNone && existing == ExistingFile::kKeep) {
    throw CommandError(Failure::kOutputExists, QuotedName(output) + " already exists");
  }
  return entry;
}

// Compares spelling only, with no file-system access: "a.dun" and "./a.dun" match, but a symlink
// or hard link does not, which is why the identity form is also needed.
void RefuseSourceAsOutput(const std::string& source, const std::string& output) {
  if (std::filesystem::path(source).lexically_normal() ==
      std::filesystem::path(output).lexically_normal()) {
    ThrowOutputIsSource(output);
  }
}

void RefuseSourceAsOutput(const std::string& output, const FileEntry& output_entry,
                          const std::optional<FileIdentity>& source_identity) {
  // With no recorded source identity there is nothing to compare, so the check passes.
  if (source_identity && output_entry.identity == source_identity) {
    ThrowOutputIsSource(output);
  }
}

SafeWriteOptions OutputOptions(const FileContent& source, ExistingFile existing,
                               Durability durability) {
  SafeWriteOptions options;
  options.existing = existing;
  options.durability = durability;
  options.access = source.access;
  options.modified = source.modified;
  return options;
}

void WriteOutput(FileSystem& fs, const std::string& path,
                 std::span<const std::span<const uint8_t>> pieces,
                 const SafeWriteOptions& options) {
  try {
    WriteFileSafely(fs, path, pieces, options);
  } catch (const NameNotFlushed& e) {
    throw CommandError(Failure::kCannotWrite, QuotedName(path) +
                                                  " written, but its name could not be "
                                                  "flushed to disk: " +
                                                  e.what());
  } catch (const FileError& e) {
    // An EEXIST on path itself under kKeep means the name was taken after CheckOutputName ran. Any
    // other EEXIST, such as one on a different path, stays kCannotWrite.
    if (options.existing == ExistingFile::kKeep && e.error_number() == EEXIST && e.path() == path) {
      throw CommandError(Failure::kOutputExists, QuotedName(path) + " already exists");
    }
    throw CommandError(Failure::kCannotWrite, "cannot write " + QuotedName(path) + ": " + e.what());
  }
}

}  // namespace dunra
