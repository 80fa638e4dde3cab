/*
 * Builds the reports shown after compressing or extracting: a heading, then the output's folder
 * and its quoted file name on their own lines, then the new size with the old one in (<-...).
 */
#include "commands/reports.h"

#include "platform/file_name.h"

namespace dunra {
namespace {

std::string Place(const std::string& output_path) {
  return ExtractFilePath(output_path) + "\n'" + ExtractFileName(output_path) + "'\n";
}

}  // namespace

std::string CompressReport(const CommandResult& result) {
  // Whole percent by integer division: 150 of 300 gives 50%. Empty content shows - rather than
  // dividing by zero.
  const std::string ratio =
      result.content_size == 0
          ? "-"
          : std::to_string(result.compressed_size * 100 / result.content_size) + "%";
  return "--- Compress ---\n" + Place(result.output_path) +
         "size:" + std::to_string(result.compressed_size) + "(<-" +
         std::to_string(result.content_size) + ")\nratio:" + ratio;
}

std::string ExtractReport(const CommandResult& result) {
  return "--- Extract ---\n" + Place(result.output_path) +
         "size:" + std::to_string(result.content_size) + "(<-" +
         std::to_string(result.compressed_size) + ")";
}

}  // namespace dunra
