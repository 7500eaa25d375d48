/*
 * Does the file access and logging behind the JSON templates, reporting failures as false plus a
 * warning.
 */
#include "game/toolkit/helpers/analysis_json.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/storage.h"

namespace Tolva::Common::JSON {

bool AnalysisJson::readIfPresent(const std::string& path, std::string& text) {
  std::error_code ec;
  // A missing file is an ordinary case and returns false without a warning, unlike a failed read.
  // The error_code form makes a failed check return false instead of throwing.
  if (!std::filesystem::exists(path, ec)) return false;
  std::string error;
  if (!heft::storage::readFile(path, text, error)) {
    warn(error);
    return false;
  }
  return true;
}

bool AnalysisJson::writeAtomically(const std::string& path, const std::string& text) {
  std::string error;
  if (heft::storage::writeFileAtomic(path, text.data(), text.size(), error)) return true;
  warn(path + ": " + error);
  return false;
}

void AnalysisJson::warn(const std::string& text) { heft::log::warning("AnalysisJson: " + text); }

}  // namespace Tolva::Common::JSON
