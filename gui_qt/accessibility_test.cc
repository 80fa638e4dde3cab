// The window as a screen reader sees it through Qt's accessibility layer:
// the names of its controls, the banner's frames kept quiet, and each
// command's report announced as a status message.
#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "gui_qt/banner_edit.h"
#include "gui_qt/dunra1.h"
#include "gui_qt/fake_services.h"
#include "gui_qt/icon_image.h"
#include "gui_qt/qt_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

// An event as the accessibility bridge receives it.
struct SeenEvent {
  QObject* object;
  QAccessible::Event type;
  QAccessible::Role role;
  QString name;
  bool has_text;   // the bridge forwards text and caret events only then
  bool has_value;  // and value events only then
};

std::vector<SeenEvent> seen_events;

void RecordEvent(QAccessibleEvent* event) {
  QAccessibleInterface* accessible = event->accessibleInterface();
  if (accessible == nullptr) return;
  seen_events.push_back(
      {event->object(), event->type(), accessible->role(), accessible->text(QAccessible::Name),
       accessible->textInterface() != nullptr, accessible->valueInterface() != nullptr});
}

// Whether a screen reader hears of the event at all.
bool Forwarded(const SeenEvent& event) {
  switch (event.type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      return event.has_text;
    case QAccessible::ValueChanged:
      return event.has_value;
    default:
      return true;
  }
}

std::vector<SeenEvent> ForwardedFrom(const QObject* object) {
  std::vector<SeenEvent> found;
  for (const SeenEvent& event : seen_events) {
    if (event.object == object && Forwarded(event)) found.push_back(event);
  }
  return found;
}

std::vector<SeenEvent> Announcements() {
  std::vector<SeenEvent> found;
  for (const SeenEvent& event : seen_events) {
    if (event.role == QAccessible::Notification && event.type == QAccessible::ObjectShow) {
      found.push_back(event);
    }
  }
  return found;
}

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The bridge turns on once it has found the accessibility bus.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10'000);
    QAccessible::installUpdateHandler(RecordEvent);
    seen_events.clear();
  }
  void cleanup() { QAccessible::installUpdateHandler(nullptr); }
  void ControlsHaveNames();
  void BannerFramesAreNotForwarded();
  void EachReportIsAnnounced();
};

void AccessibilityTest::ControlsHaveNames() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  QVERIFY(window != nullptr);
  QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Dunra"));

  std::map<QObject*, QAccessibleInterface*> children;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    children[child->object()] = child;
  }
  const struct {
    QObject* control;
    QAccessible::Role role;
    const char* name;
  } expected[] = {
      {form.Button1, QAccessible::PushButton, "Compress"},
      {form.Memo1, QAccessible::EditableText, "Report"},
      {form.Button2, QAccessible::PushButton, "Extract"},
      {form.Button3, QAccessible::PushButton, "Exit"},
      {form.Edit1, QAccessible::StatusBar, "Status"},
      {form.Image1, QAccessible::Graphic, "Question marks"},
      {form.Image2, QAccessible::Graphic, "Do not click"},
  };
  for (const auto& entry : expected) {
    QVERIFY2(children.count(entry.control) == 1, entry.name);
    QAccessibleInterface* child = children[entry.control];
    QCOMPARE(child->role(), entry.role);
    QCOMPARE(child->text(QAccessible::Name), QString::fromUtf8(entry.name));
  }
  // The report stays readable; the banner has no text to read out.
  QVERIFY(children[form.Memo1]->textInterface() != nullptr);
  QVERIFY(children[form.Edit1]->textInterface() == nullptr);
  QVERIFY(children[form.Edit1]->valueInterface() == nullptr);
  QVERIFY(!children[form.Image1]->text(QAccessible::Description).isEmpty());
  QVERIFY(!children[form.Image2]->text(QAccessible::Description).isEmpty());
}

// The banner changes several times a second; none of its frames reaches a
// screen reader. Visibly it is as before.
void AccessibilityTest::BannerFramesAreNotForwarded() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  seen_events.clear();
  for (int tick = 0; tick < 50; ++tick) form.Timer1Timer();
  form.Image1MouseMove();
  QVERIFY(form.Edit1->text_changes() >= 20);
  QCOMPARE(form.Edit1->text(), QStringLiteral(" ? ? ? ? ? ? ? ? ? "));
  // The frames do raise events; the bridge passes them over.
  QVERIFY(std::any_of(seen_events.begin(), seen_events.end(),
                      [&](const SeenEvent& event) { return event.object == form.Edit1; }));
  const std::vector<SeenEvent> forwarded = ForwardedFrom(form.Edit1);
  QVERIFY2(forwarded.empty(),
           qPrintable(QString::number(forwarded.size()) + " banner events forwarded"));
}

// A finished command's report reaches screen readers as a notification
// that shows, once per report; a failure only shows its box.
void AccessibilityTest::EachReportIsAnnounced() {
  TempFolder folder;
  folder.Write("x.txt", std::string(40, 'x'));
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  seen_events.clear();

  services.open_dialog.answer = folder / "x.txt";
  form.Button1Click();
  std::vector<SeenEvent> announced = Announcements();
  QCOMPARE(announced.size(), size_t{1});
  QCOMPARE(announced[0].name, form.Memo1->toPlainText());
  QVERIFY(announced[0].name.contains(QStringLiteral("x.dun")));

  services.open_dialog.answer = folder / "missing.dun";
  form.Button2Click();
  QCOMPARE(services.message_box.shown.size(), size_t{1});
  QCOMPARE(Announcements().size(), size_t{1});

  std::filesystem::remove(folder / "x.txt");
  services.open_dialog.answer = folder / "x.dun";
  form.Button2Click();
  announced = Announcements();
  QCOMPARE(announced.size(), size_t{2});
  QVERIFY(announced[1].name.startsWith(QStringLiteral("--- Extract ---")));
}

}  // namespace
}  // namespace dunra

// Qt raises accessibility events only while a bridge is active, and only
// the X11 platform has one: the test runs there (the ctest command gives it
// a virtual display and a session bus), with the bridge forced on and this
// test's handler in its place.
int main(int argc, char** argv) {
  dunra::IsolateTestEnvironment();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  QApplication application(argc, argv);
  dunra::AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
