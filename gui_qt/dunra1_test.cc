// The main window offscreen: layout, handlers, drops and the argument road.
#include "gui_qt/dunra1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

#include "app/file_commands.h"
#include "gui_qt/banner_edit.h"
#include "gui_qt/fake_services.h"
#include "gui_qt/icon_image.h"
#include "gui_qt/qt_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

// What the memo holds before any command has run; tests that expect a drop or argument to have
// done nothing compare the memo with it.
const char kInitialMemo[] = "* Dunra *\n\nDrop a file here, or click Compress or Extract.";
// "ABBBBC" from a ".txt" file, compressed.
const std::vector<uint8_t> kContent = {'A', 'B', 'B', 'B', 'B', 'C'};
// The exact bytes expected in the .dun written for kContent, compared whole;
// DropThreeFilesHandlesTheFirst also writes them as the input of an extraction.
const std::vector<uint8_t> kCompressed = {0x06, 0x00, 0x00, 0x0A, 0x00, 't', 'x',
                                          't',  0x82, 0x1F, 'A',  'B',  'C'};

// As std::string so QCOMPARE can compare it with the expected texts directly.
std::string MemoText(const TForm1& form) { return form.Memo1->toPlainText().toStdString(); }

// The caller owns the returned QMimeData; Drop wraps it in a unique_ptr because the drag events
// only borrow it.
QMimeData* UrlData(const QStringList& names) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& name : names) {
    urls.push_back(name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(name));
  }
  data->setUrls(urls);
  return data;
}

// Drags the names over the window and drops them, as a file manager would.
// Returns whether the window accepted the drag.
bool Drop(TForm1& form, const QStringList& names) {
  std::unique_ptr<QMimeData> data(UrlData(names));
  const QPoint where(120, 90);
  QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  // The form accepts the enter only if some URL names a local file, and then no drop event is
  // sent, as a real drag would end.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(where), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  // dropEvent defers WMDropFiles through a zero-delay single shot, so the command has run only
  // after this, and callers can check files right after Drop returns.
  QCoreApplication::processEvents();  // the command runs after the drop
  return true;
}

// Shows the form as the active window, the focus on Button1.
bool ShowActiveFromButton1(TForm1& form) {
  form.show();
  // The focus and key tests need an active window; if it never becomes active, false makes the
  // caller's QVERIFY fail instead of pressing keys into nothing.
  QApplication::setActiveWindow(&form);
  if (!QTest::qWaitForWindowActive(&form)) return false;
  form.Button1->setFocus();
  return true;
}

// Each slot builds its own FakeServices and TForm1, so no test sees another's boxes, dialog uses
// or files.
class TForm1Test : public QObject {
  Q_OBJECT

 private slots:
  void WindowAndControls();
  void TabOrderSkipsTheBanner();
  void MemoShowsItHasTheFocus();
  void CompressButton();
  void EnterPressesTheFocusedButton();
  void ExitButtonAndCloseBoxEndWithoutQuestion();
  void IconHandlers();
  void BannerSetterIgnoresUnchangedText();
  void DropOneFile();
  void DropThreeFilesHandlesTheFirst();
  void DropNameThatIsNotUtf8();
  void DropWithoutLocalFileDoesNothing();
  void DropUrlNamingThisMachine();
  void ArgumentRunsBeforeTheWindowShows();
};

void TForm1Test::WindowAndControls() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  QCOMPARE(form.windowTitle(), QStringLiteral("Dunra"));
  const QSize client(kWindowLayout.client_width, kWindowLayout.client_height);
  QCOMPARE(form.size(), client);
  QCOMPARE(form.minimumSize(), client);
  QCOMPARE(form.maximumSize(), client);
  const Qt::WindowFlags flags = form.windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  // The constructor's flags name only the minimize and close buttons beside CustomizeWindowHint,
  // so no maximize button may appear.
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!form.windowIcon().isNull());

  // Every control where the shared layout puts it.
  const struct {
    QWidget* widget;
    Control control;
  } controls[] = {
      {form.Image1, Control::kImage1},   {form.Image2, Control::kImage2},
      {form.Button1, Control::kButton1}, {form.Memo1, Control::kMemo1},
      {form.Button2, Control::kButton2}, {form.Button3, Control::kButton3},
      {form.Edit1, Control::kEdit1},
  };
  // Each control's geometry must equal its kWindowLayout place; buttons are also checked for their
  // layout caption, the form's pixel size, and being neither default nor auto-default.
  for (const auto& control : controls) {
    const ControlLayout& expected = kWindowLayout.Of(control.control);
    const Place& place = expected.place;
    QCOMPARE(control.widget->geometry(), QRect(place.left, place.top, place.width, place.height));
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
      QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
      QVERIFY(!button->isDefault() && !button->autoDefault());
      QCOMPARE(button->font().pixelSize(), kWindowLayout.form_font_pixels);
    }
  }
  QVERIFY(!form.Image1->pixmap().isNull());
  QCOMPARE(form.Image1->pixmap().toImage(), form.Image2->pixmap().toImage());
  // The two columns of Image2 past the client area are transparent.
  const QImage icon = form.Image2->pixmap().toImage();
  for (int y = 0; y < 32; ++y) {
    QCOMPARE(qAlpha(icon.pixel(30, y)), 0);
    QCOMPARE(qAlpha(icon.pixel(31, y)), 0);
  }

  QVERIFY(form.Memo1->isReadOnly());
  QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(MemoText(form), std::string(kInitialMemo));
  QCOMPARE(form.Memo1->font().pixelSize(), kWindowLayout.form_font_pixels);
  const QString form_family = QFontInfo(form.font()).family();
  // Only the first two families of the form's font list pass, so this test needs Verdana or DejaVu
  // Sans installed.
  QVERIFY2(form_family == "Verdana" || form_family == "DejaVu Sans", qPrintable(form_family));

  QVERIFY(!form.Edit1->isEnabled());
  QVERIFY(form.Edit1->isReadOnly());
  QCOMPARE(form.Edit1->focusPolicy(), Qt::NoFocus);
  QCOMPARE(form.Edit1->font().pixelSize(), kWindowLayout.banner_font_pixels);
  QVERIFY(form.Edit1->font().bold());
  const QString banner_family = QFontInfo(form.Edit1->font()).family();
  // Likewise the banner must have resolved to one of the first two families of its list.
  QVERIFY2(banner_family == QStringLiteral("ＭＳ ゴシック") || banner_family == "IPAGothic",
           qPrintable(banner_family));

  QCOMPARE(form.Timer1->interval(), 100);
  // The constructor starts the timer, so it is already running before the window is shown.
  QVERIFY(form.Timer1->isActive());
  QVERIFY(form.acceptDrops());

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame's centre may be at most 2 in Manhattan distance from the primary screen's centre,
  // and showing must not change the fixed size.
  QVERIFY((form.frameGeometry().center() - screen.center()).manhattanLength() <= 2);
  QCOMPARE(form.size(), client);
}

void TForm1Test::TabOrderSkipsTheBanner() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  QVERIFY(ShowActiveFromButton1(form));
  // Starting from Button1, Tab goes Memo1, Button2, Button3 and wraps to Button1; the images and
  // the banner (NoFocus) are never reached, and the last entry proves the wrap.
  const QWidget* order[] = {form.Memo1, form.Button2, form.Button3, form.Button1, form.Memo1};
  for (const QWidget* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), expected);
  }
  // Backtab from Memo1 goes back to Button1, so the order holds in both directions.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), form.Button1);
}

// Tab into the read-only memo shows its caret, as the system's edit
// control does; the text still takes no typing.
void TForm1Test::MemoShowsItHasTheFocus() {
  const int flash_time = QApplication::cursorFlashTime();
  // A non-blinking caret makes the focused grab differ from the unfocused one reliably; the guard
  // restores the application-wide setting even when a check returns early.
  QApplication::setCursorFlashTime(0);  // a caret that does not blink
  const auto restore = qScopeGuard([&] { QApplication::setCursorFlashTime(flash_time); });
  FakeServices services;
  TForm1 form(services.Get(), {});
  QVERIFY(ShowActiveFromButton1(form));
  const QImage unfocused = form.Memo1->grab().toImage();
  QTest::keyClick(form.Button1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), form.Memo1);
  // The picture changes only because the caret is drawn; typing afterwards still leaves the
  // read-only text as it was.
  QVERIFY(form.Memo1->grab().toImage() != unfocused);
  QTest::keyClicks(form.Memo1, "x");
  QCOMPARE(MemoText(form), std::string(kInitialMemo));
}

// The buttons reach the form's behaviour (its cases: form_behaviour_test).
void TForm1Test::CompressButton() {
  TempFolder folder;
  folder.Write("x.txt", kContent);
  FakeServices services;
  TForm1 form(services.Get(), {});
  // The fake dialog answers with this path, so the click compresses x.txt into x.dun beside it and
  // the memo names the new file.
  services.open_dialog.answer = folder / "x.txt";
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(services.open_dialog.uses.size(), size_t{1});
  QCOMPARE(services.open_dialog.uses[0].title, std::string("Compress"));
  QCOMPARE(folder.Read("x.dun"), kCompressed);
  QVERIFY(MemoText(form).find("x.dun") != std::string::npos);

  // With no answer the Extract dialog is cancelled; only that it opened, with its title, is
  // checked.
  services.open_dialog.answer.reset();
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  QCOMPARE(services.open_dialog.uses.size(), size_t{2});
  QCOMPARE(services.open_dialog.uses[1].title, std::string("Extract"));
}

// Return and keypad Enter press the button that has the focus, as Space
// does; elsewhere, and with a modifier, they press nothing.
void TForm1Test::EnterPressesTheFocusedButton() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  QVERIFY(ShowActiveFromButton1(form));
  const struct {
    QWidget* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* dialog;  // the dialog the key opens; null for none
  } cases[] = {
      {form.Button1, Qt::Key_Return, Qt::NoModifier, "Compress"},
      {form.Button2, Qt::Key_Enter, Qt::KeypadModifier, "Extract"},
      {form.Button1, Qt::Key_Space, Qt::NoModifier, "Compress"},
      {form.Button2, Qt::Key_Return, Qt::ControlModifier, nullptr},
      {form.Memo1, Qt::Key_Return, Qt::NoModifier, nullptr},
  };
  // Each case counts the dialog's uses before the key, so one more use is expected exactly when
  // the case names a dialog, and its title must match.
  for (const auto& entry : cases) {
    entry.focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), entry.focus);
    const size_t uses = services.open_dialog.uses.size();
    QTest::keyClick(entry.focus, entry.key, entry.modifiers);
    QCOMPARE(services.open_dialog.uses.size(), uses + (entry.dialog != nullptr ? 1 : 0));
    if (entry.dialog != nullptr) {
      QCOMPARE(services.open_dialog.uses.back().title, std::string(entry.dialog));
    }
  }
  // Return on the focused Exit button closes the window, and no message box asks first.
  form.Button3->setFocus();
  QTest::keyClick(form.Button3, Qt::Key_Return);
  QVERIFY(!form.isVisible());
  QVERIFY(services.message_box.shown.empty());
}

void TForm1Test::ExitButtonAndCloseBoxEndWithoutQuestion() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  QVERIFY(!form.isVisible());

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // A close event sent straight to the form is accepted at once, the same as the Exit button.
  QCloseEvent close_box;
  QCoreApplication::sendEvent(&form, &close_box);
  QVERIFY(close_box.isAccepted());
  QVERIFY(services.message_box.shown.empty());
}

void TForm1Test::IconHandlers() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  // Plain moves, no button held.
  QTest::mouseMove(form.Image1, QPoint(10, 10));
  // A plain move over Image1 fills the banner with question marks and sets the animation's idle
  // delay, with no beep.
  QCOMPARE(form.Edit1->text(), QStringLiteral(" ? ? ? ? ? ? ? ? ? "));
  QCOMPARE(services.animation.idleDelay, 5);
  QCOMPARE(services.beep.beeps, 0);

  QTest::mouseMove(form.Image2, QPoint(5, 5));
  QTest::mouseMove(form.Image2, QPoint(6, 6));
  // Every move over Image2 beeps once, so two moves give two beeps and no box.
  QCOMPARE(services.beep.beeps, 2);
  QVERIFY(services.message_box.shown.empty());

  // A click on Image1 shows nothing, while a press of any of the three buttons on Image2 shows one
  // box each, three boxes alike in text, caption and flags.
  QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(services.message_box.shown.empty());
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QTest::mousePress(form.Image2, button, {}, QPoint(5, 5));
    QTest::mouseRelease(form.Image2, button, {}, QPoint(5, 5));
  }
  QCOMPARE(services.message_box.shown.size(), size_t{3});
  for (const FakeMessageBox::Box& box : services.message_box.shown) {
    QCOMPARE(box.text, std::string("** DONT CLICK **"));
    QCOMPARE(box.caption, std::string("error"));
    QCOMPARE(box.flags, MB_OK | MB_ICONINFORMATION);
  }
}

void TForm1Test::BannerSetterIgnoresUnchangedText() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  QSignalSpy changed(form.Edit1, &QLineEdit::textChanged);
  form.Edit1->SetText("    C");
  form.Edit1->SetText("    C");
  form.Edit1->SetText("");
  // Setting the same text twice counts once, so the two different texts give two changes, both by
  // Edit1's own counter and by textChanged.
  QCOMPARE(form.Edit1->text_changes(), 2);
  QCOMPARE(changed.count(), 2);
}

// The name is used whole, however long.
void TForm1Test::DropOneFile() {
  TempFolder folder;
  // A 200-character folder and a 124-character file name make a path over 320 characters, checked
  // before the drop, to show it reaches the command unshortened.
  const std::string long_folder(200, 'f');
  const std::string long_name = std::string(120, 'n') + ".txt";
  QVERIFY(mkdir((folder / long_folder).c_str(), 0700) == 0);
  folder.Write(long_folder + "/" + long_name, kContent);
  FakeServices services;
  TForm1 form(services.Get(), {});
  const std::string path = folder / (long_folder + "/" + long_name);
  QVERIFY(path.size() > 320);
  QVERIFY(Drop(form, {QString::fromStdString(path)}));
  // The output keeps the long folder and name, with .dun in place of .txt.
  QCOMPARE(folder.Read(long_folder + "/" + std::string(120, 'n') + ".dun"), kCompressed);
  QCOMPARE(services.animation.compressFrame, 1);
}

void TForm1Test::DropThreeFilesHandlesTheFirst() {
  TempFolder folder;
  folder.Write("first.DUN", kCompressed);
  folder.Write("second.txt", kContent);
  folder.Write("third.txt", kContent);
  FakeServices services;
  TForm1 form(services.Get(), {});
  // The https URL is skipped as not local; of the three local files only first.DUN is extracted,
  // despite its upper-case extension, writing first.txt, while second and third stay untouched.
  QVERIFY(Drop(form, {"https://example.invalid/a.txt", QString::fromStdString(folder / "first.DUN"),
                      QString::fromStdString(folder / "second.txt"),
                      QString::fromStdString(folder / "third.txt")}));
  QCOMPARE(folder.Names(),
           (std::vector<std::string>{"first.DUN", "first.txt", "second.txt", "third.txt"}));
  QCOMPARE(services.animation.extractFrame, 1);
  QVERIFY(services.message_box.shown.empty());
}

// A name that is not UTF-8 reaches the command with its own bytes.
void TForm1Test::DropNameThatIsNotUtf8() {
  TempFolder folder;
  // The byte in \xE9 is not valid UTF-8, and the '%' checks that a literal percent sign survives
  // the URL decoding.
  const std::string name = "caf\xE9 100%.txt";  // Latin-1
  folder.Write(name, kContent);
  const QByteArray path = QByteArray::fromStdString(folder / name);
  // Percent-encoding the raw path bytes, keeping '/', gives a file URL whose path no UTF-8 QString
  // can hold, as some file managers send.
  const QUrl url = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
  QCOMPARE(DroppedPath(url), folder / name);
  // An ordinary UTF-8 name with a space also comes back with its own bytes.
  QCOMPARE(DroppedPath(QUrl::fromLocalFile("/tmp/a b/\u00e4.dun")),
           std::string("/tmp/a b/\u00e4.dun"));
  FakeServices services;
  TForm1 form(services.Get(), {});
  // Calling WMDropFiles directly skips the drag events and the deferred call, so the file is
  // compressed before the next line.
  form.WMDropFiles({url});
  QCOMPARE(folder.Read("caf\xE9 100%.dun"), kCompressed);
}

void TForm1Test::DropWithoutLocalFileDoesNothing() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  // A drag of only a web URL is refused; called directly, WMDropFiles filters it out and passes an
  // empty list, leaving the memo and the boxes unchanged.
  QVERIFY(!Drop(form, {"https://example.invalid/a.dun"}));
  form.WMDropFiles({QUrl("https://example.invalid/a.dun")});
  QCOMPARE(MemoText(form), std::string(kInitialMemo));
  QVERIFY(services.message_box.shown.empty());
}

// file://localhost/... and file://<host name>/... are files of this
// machine; a file of another machine is no local file.
void TForm1Test::DropUrlNamingThisMachine() {
  TempFolder folder;
  folder.Write("a.txt", kContent);
  folder.Write("b.txt", kContent);
  const QString a = QString::fromStdString(folder / "a.txt");
  const QString b = QString::fromStdString(folder / "b.txt");
  FakeServices services;
  TForm1 form(services.Get(), {});
  // A URL naming another host alone is refused; mixed with a localhost URL the drag is accepted
  // and only the localhost file a.txt is compressed.
  QVERIFY(!Drop(form, {"file://elsewhere.invalid" + a}));
  QVERIFY(Drop(form, {"file://elsewhere.invalid" + b, "file://localhost" + a}));
  QCOMPARE(folder.Read("a.dun"), kCompressed);
  // The machine's own host name counts as local too, so b.txt is compressed this time.
  QVERIFY(Drop(form, {"file://" + QSysInfo::machineHostName() + b}));
  QCOMPARE(folder.Read("b.dun"), kCompressed);
  QVERIFY(services.message_box.shown.empty());
}

void TForm1Test::ArgumentRunsBeforeTheWindowShows() {
  TempFolder folder;
  folder.Write("x.txt", kContent);
  FakeServices services;
  // The one argument is dispatched inside the constructor, so the file is compressed and reported,
  // with the animation state set, while the window is still hidden.
  TForm1 form(services.Get(), {folder / "x.txt"});
  QVERIFY(!form.isVisible());
  QCOMPARE(folder.Read("x.dun"), kCompressed);
  QVERIFY(MemoText(form).find("x.dun") != std::string::npos);
  QCOMPARE(services.animation.compressFrame, 1);
  QCOMPARE(services.animation.idleDelay, 7);

  FakeServices failing;
  // Extracting a file that does not exist shows the extract failure box once, recorded as shown
  // while no window was visible.
  TForm1 failed(failing.Get(), {folder / "missing.dun"});
  QCOMPARE(failing.message_box.shown.size(), size_t{1});
  QCOMPARE(failing.message_box.shown[0].text, std::string(kExtractFailedText));
  QVERIFY(!failing.message_box.shown[0].window_visible);
}

}  // namespace
}  // namespace dunra

DUNRA_QTEST_MAIN(dunra::TForm1Test)

#include "dunra1_test.moc"
