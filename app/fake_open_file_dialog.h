// An open-file dialog that answers at once and remembers each use.
#ifndef DUNRA_APP_FAKE_OPEN_FILE_DIALOG_H_
#define DUNRA_APP_FAKE_OPEN_FILE_DIALOG_H_

#include <optional>
#include <string>
#include <vector>

#include "app/open_file_dialog.h"

namespace dunra {

class FakeOpenDialog : public OpenFileDialog {
 public:
  struct Use {
    std::string title;
    std::string file_name;
  };
  std::optional<std::string> answer;  // nothing: the user cancels
  std::vector<Use> uses;

 protected:
  std::optional<std::string> Show(const std::string& title, const std::string& file_name) override {
    uses.push_back({title, file_name});
    return answer;
  }
};

}  // namespace dunra

#endif  // DUNRA_APP_FAKE_OPEN_FILE_DIALOG_H_
