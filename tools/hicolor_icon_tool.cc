// Writes one of our 32 x 32 drawings into an icon theme folder at every
// size the menus and file managers ask for:
//   hicolor_icon_tool DRAWING.xpm THEME_FOLDER CONTEXT NAME
// gives THEME_FOLDER/<n>x<n>/CONTEXT/NAME.png.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Pixel art keeps its hard edges when blown up by whole pixels first and
// only then smoothed down to sizes that are not a multiple of it.
QImage Scaled(const QImage& drawing, int size) {
  const QImage blown_up = drawing.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return blown_up.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DRAWING.xpm THEME_FOLDER CONTEXT NAME\n", argv[0]);
    return 2;
  }
  const QImage drawing(QString::fromLocal8Bit(argv[1]));
  if (drawing.isNull()) {
    std::fprintf(stderr, "%s: cannot read the drawing\n", argv[1]);
    return 1;
  }
  const QImage source = drawing.convertToFormat(QImage::Format_ARGB32);
  for (int size : kSizes) {
    const QString path = QStringLiteral("%1/%2x%2/%3/%4.png")
                             .arg(QString::fromLocal8Bit(argv[2]))
                             .arg(size)
                             .arg(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    QDir().mkpath(QFileInfo(path).path());
    if (!Scaled(source, size).save(path, "PNG")) {
      std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
