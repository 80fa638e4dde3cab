// Fakes of the window's services for the Qt tests: boxes and dialogs that
// answer at once and remember what they were asked.
#ifndef DUNRA_GUI_QT_FAKE_SERVICES_H_
#define DUNRA_GUI_QT_FAKE_SERVICES_H_

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "app/animation_state.h"
#include "app/fake_open_file_dialog.h"
#include "app/fake_system_beep.h"
#include "gui_qt/dunra1.h"
#include "app/fake_message_box.h"
#include "platform/testing/fake_trash.h"
#include "platform/posix_directory_lookup.h"
#include "platform/posix_file_system.h"

namespace dunra {

inline bool AnyWindowVisible() {
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) return true;
  }
  return false;
}

// The services of one test over the real file system.
struct FakeServices {
  FakeServices() { message_box.is_window_visible = AnyWindowVisible; }
  FormServices Get() {
    return FormServices{file_system,      message_box, open_dialog,        beep,
                        directory_lookup, animation,   register_file_type, trash};
  }
  PosixFileSystem file_system;
  FakeMessageBox message_box;
  FakeOpenDialog open_dialog;
  FakeBeep beep;
  PosixDirectoryLookup directory_lookup;
  AnimationState animation;
  std::function<void()> register_file_type;
  FakeTrash trash;
};

// Start-up showed the registration error, "." appended, under "Dunra"
// with the stop icon, before any window, and left no form behind.
inline void ExpectStartUpEndedWithTheRegistrationMessage(const FakeServices& services) {
  QCOMPARE(services.message_box.shown.size(), size_t{1});
  const FakeMessageBox::Box& box = services.message_box.shown[0];
  QCOMPARE(box.text, std::string("'' の設定に失敗しました."));
  QCOMPARE(box.caption, std::string("Dunra"));
  QCOMPARE(box.flags, MB_OK | MB_ICONSTOP);
  QVERIFY(!box.window_visible);
  QCOMPARE(Form1, nullptr);
}

}  // namespace dunra

#endif  // DUNRA_GUI_QT_FAKE_SERVICES_H_
