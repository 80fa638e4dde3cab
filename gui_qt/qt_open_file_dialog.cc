#include "gui_qt/qt_open_file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

namespace dunra {
namespace {

// '*' and '?' are the system dialog's wildcards; '[' is part of a name.
bool IsPattern(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// The listing's filter for a pattern of the name field.
QString NameFilter(const QString& pattern) {
  // "*.*" means every file, those without a dot too.
  if (pattern == u"*.*") return QStringLiteral("*");
  QString filter = pattern;
  return filter.replace(u'[', QStringLiteral("[[]"));
}

// Enter on a pattern in the name field re-filters the listing (in the
// folder typed in front of it) instead of confirming it as a file name.
class PatternFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void ApplyPattern(const QString& pattern) {
    setNameFilter(NameFilter(pattern));
    if (auto* name_edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name_edit->setText(pattern);
    }
  }

 protected:
  void accept() override {
    const QStringList typed = selectedFiles();
    if (typed.size() == 1) {
      const QFileInfo name(typed.first());
      if (IsPattern(name.fileName()) && !name.exists()) {
        const QDir folder = name.absoluteDir();
        if (!folder.exists()) return QFileDialog::accept();  // its own refusal
        if (folder != directory()) setDirectory(folder);
        ApplyPattern(name.fileName());
        return;
      }
    }
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<std::string> QtOpenFileDialog::Show(const std::string& title,
                                                  const std::string& file_name) {
  PatternFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString preset = QFile::decodeName(QByteArray::fromStdString(file_name));
  if (IsPattern(preset)) dialog.ApplyPattern(preset);
  dialog.selectFile(preset);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.first()).toStdString();
}

}  // namespace dunra
