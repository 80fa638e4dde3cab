#include "gui_qt/banner_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace dunra {

namespace {

// No text interface: the accessibility bridge forwards text and caret
// events only for objects that have one.
QAccessibleInterface* BannerAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(BannerEdit::staticMetaObject.className())) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
}

}  // namespace

BannerEdit::BannerEdit(QWidget* parent) : QLineEdit(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(BannerAccessible);
    return true;
  }();
  (void)installed;
  setEnabled(false);
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QStringLiteral("Status"));
}

void BannerEdit::SetText(std::string_view text) {
  const QString new_text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (new_text == this->text()) return;
  setText(new_text);
  ++text_changes_;
}

}  // namespace dunra
