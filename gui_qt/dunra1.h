// The main window: three command buttons, the report memo, the status
// banner, two icons and the banner's timer. It builds the controls and
// wires their events to the form's behaviour; the work happens there.
#ifndef DUNRA_GUI_QT_DUNRA1_H_
#define DUNRA_GUI_QT_DUNRA1_H_

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form_behaviour.h"
#include "app/window_layout.h"
#include "gui_qt/qt_report_memo.h"

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace dunra {

class BannerEdit;
class IconImage;
class OpenFileDialog;
class StatusAnnouncer;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window, registers the file type, dispatches the one
  // command-line argument if there is exactly one (after the program name
  // and the toolkit's options) and accepts drops; the window is not shown.
  // Throws what the registration throws.
  TForm1(const FormServices& services, const std::vector<std::string>& arguments,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // Event handlers, bound in the constructor.
  void Button1Click();
  void Button3Click();
  void Button2Click();
  void Timer1Timer();
  void Image1MouseMove();
  void Image2MouseMove();
  void Image2MouseDown();
  // A drop: the first local file goes to its command; the rest is ignored.
  void WMDropFiles(const QList<QUrl>& urls);

  // Controls, in creation order.
  OpenFileDialog& OpenDialog1;
  IconImage* Image1;
  IconImage* Image2;
  QPushButton* Button1;
  QPlainTextEdit* Memo1;
  QPushButton* Button2;
  QPushButton* Button3;
  BannerEdit* Edit1;
  QTimer* Timer1;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildLayout();

  StatusAnnouncer* announcer_ = nullptr;
  std::unique_ptr<QtReportMemo> report_memo_;
  std::unique_ptr<FormBehaviour> behaviour_;
};

// Whether a dropped URL names a file of this machine.
bool IsLocalFileUrl(const QUrl& url);
// The path of a dropped local file as the system spells it, whatever its
// encoding and length.
std::string DroppedPath(const QUrl& url);

// The one main window while the program runs; null before and after.
extern TForm1* Form1;

}  // namespace dunra

#endif  // DUNRA_GUI_QT_DUNRA1_H_
