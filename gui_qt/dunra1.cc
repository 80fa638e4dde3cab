#include "gui_qt/dunra1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <array>

#include "app/window_layout.h"
#include "gui_qt/banner_edit.h"
#include "gui_qt/command_button.h"
#include "gui_qt/icon_image.h"
#include "gui_qt/screen_centring.h"
#include "gui_qt/status_announcer.h"

namespace dunra {

TForm1* Form1 = nullptr;

namespace {

// "Verdana" where installed, else a common sans-serif.
QFont FormFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kWindowLayout.form_font_pixels);
  font.setWeight(QFont::Normal);
  return font;
}

// The banner's fixed-pitch face that can show Japanese.
QFont BannerFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(kWindowLayout.banner_font_pixels);
  font.setBold(true);
  return font;
}

QRect RectOf(Control control) {
  const Place& place = kWindowLayout.Of(control).place;
  return {place.left, place.top, place.width, place.height};
}

QPushButton* NewCommandButton(Control control, QWidget* parent) {
  auto* button = new CommandButton(QString::fromUtf8(kWindowLayout.Of(control).caption), parent);
  button->setGeometry(RectOf(control));
  return button;
}

}  // namespace

bool IsLocalFileUrl(const QUrl& url) {
  if (!url.isLocalFile()) return false;
  // file://localhost/... and file://<this machine>/... name local files
  // too; a file of another machine is none.
  const QString host = url.host();
  return host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

std::string DroppedPath(const QUrl& url) {
  // The name's own bytes, whole: bytes that are not UTF-8 stay
  // percent-encoded in the URL, where a QString would lose them.
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

TForm1::TForm1(const FormServices& services, const std::vector<std::string>& arguments,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      OpenDialog1(services.open_dialog) {
  // 1. The window and its controls; the banner's clock runs from here on.
  BuildLayout();
  report_memo_ = std::make_unique<QtReportMemo>(*Memo1, announcer_);
  behaviour_ = std::make_unique<FormBehaviour>(
      services, *report_memo_, [this](std::string_view text) { Edit1->SetText(text); });
  Timer1->start();

  // 2. and 3. The file-type registration, whose failure ends start-up
  // here, then the command-line argument.
  behaviour_->Start(arguments);

  // 4. From now on the window takes dropped files.
  setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::BuildLayout() {
  setWindowTitle(QStringLiteral("Dunra"));
  setWindowIcon(QPixmap(QStringLiteral(":/icons/mainicon.xpm")));
  setFont(FormFont());
  setFixedSize(kWindowLayout.client_width, kWindowLayout.client_height);

  const QPixmap creature(QStringLiteral(":/icons/creature.xpm"));
  Image1 = new IconImage(creature, this);
  Image1->move(RectOf(Control::kImage1).topLeft());
  Image2 = new IconImage(creature, this);
  Image2->move(RectOf(Control::kImage2).topLeft());
  // Named for screen readers by what they do; the buttons are named by
  // their captions.
  Image1->setAccessibleName(QStringLiteral("Question marks"));
  Image1->setAccessibleDescription(
      QStringLiteral("Moving the mouse over it puts question marks into the status"));
  Image2->setAccessibleName(QStringLiteral("Do not click"));
  Image2->setAccessibleDescription(QStringLiteral("Beeps when the mouse moves over it"));

  Button1 = NewCommandButton(Control::kButton1, this);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(RectOf(Control::kMemo1));
  Memo1->setFont(FormFont());
  Memo1->setReadOnly(true);
  // The caret shows where the focus is, and the keyboard can select.
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setTabChangesFocus(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(QString::fromUtf8(kMemoFirstLines));
  Memo1->setAccessibleName(QStringLiteral("Report"));

  Button2 = NewCommandButton(Control::kButton2, this);
  Button3 = NewCommandButton(Control::kButton3, this);

  Edit1 = new BannerEdit(this);
  Edit1->setGeometry(RectOf(Control::kEdit1));
  Edit1->setFont(BannerFont());
  announcer_ = new StatusAnnouncer(this);

  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerIntervalMs);

  const std::array<QWidget*, kControlCount> widgets = {
      // indexed by Control
      Image1, Image2, Button1, Memo1, Button2, Button3, Edit1};
  QWidget* previous = nullptr;
  for (const ControlLayout& entry : kWindowLayout.controls) {
    if (!entry.takes_focus) continue;
    QWidget* widget = widgets[IndexOf(entry.control)];
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Image1, &IconImage::MouseMoved, this, &TForm1::Image1MouseMove);
  connect(Image2, &IconImage::MouseMoved, this, &TForm1::Image2MouseMove);
  connect(Image2, &IconImage::MousePressed, this, &TForm1::Image2MouseDown);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

  CentreOnScreen(*this);
}

void TForm1::Button1Click() { behaviour_->Button1Click(); }

void TForm1::Button2Click() { behaviour_->Button2Click(); }

void TForm1::Button3Click() { close(); }

void TForm1::Timer1Timer() { behaviour_->Timer1Timer(); }

void TForm1::Image1MouseMove() { behaviour_->Image1MouseMove(); }

void TForm1::Image2MouseMove() { behaviour_->Image2MouseMove(); }

void TForm1::Image2MouseDown() { behaviour_->Image2MouseDown(); }

void TForm1::WMDropFiles(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls) {
    if (IsLocalFileUrl(url)) paths.push_back(DroppedPath(url));
  }
  behaviour_->DropFiles(paths);
}

namespace {

bool HoldsLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (IsLocalFileUrl(url)) return true;
  }
  return false;
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (HoldsLocalFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  if (!HoldsLocalFile(event->mimeData())) return;
  event->acceptProposedAction();
  // The command runs once the drop is over, so that a message box it shows
  // does not keep the program the file came from waiting.
  const QList<QUrl> urls = event->mimeData()->urls();
  QTimer::singleShot(0, this, [this, urls] { WMDropFiles(urls); });
}

}  // namespace dunra
