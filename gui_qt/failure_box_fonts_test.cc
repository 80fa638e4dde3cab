// The failure boxes as the program shows them, with whatever fonts
// fontconfig offers (failure_box_fonts_test.sh offers only those the
// package brings): every character of their texts has a glyph in the font
// it is drawn with, none is the missing-glyph box. With
// DUNRA_BOX_PICTURE=<file.png> the compress failure's box is also saved
// as a picture.
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include "app/file_commands.h"
#include "app/registration.h"
#include "app/startup.h"
#include "gui_qt/qt_message_box.h"
#include "gui_qt/qt_test_util.h"

namespace dunra {

// The characters of `text` that `font`, with its fallbacks, draws as the
// missing glyph, each with the family it fell to; empty when all have
// glyphs.
QStringList MissingGlyphs(const QString& text, const QFont& font) {
  QStringList missing;
  for (const uint code : text.toUcs4()) {
    const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    QTextLayout layout(character, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
      if (run.glyphIndexes().contains(0)) {
        missing << QStringLiteral("'%1' (%2)").arg(character, run.rawFont().familyName());
      }
    }
  }
  return missing;
}

class FailureBoxFontsTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryCharacterHasAGlyph_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("compress") << kCompressFailedText << kFileErrorCaption;
    QTest::newRow("extract") << kExtractFailedText << kFileErrorCaption;
    QTest::newRow("registration") << QString::fromUtf8(RegistrationError("").what()) + "."
                                  << kApplicationTitle;
  }

  void EveryCharacterHasAGlyph() {
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QStringList seen, missing;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
      for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        seen << label->text();
        missing << MissingGlyphs(label->text(), label->font());
      }
      const QByteArray picture = qgetenv("DUNRA_BOX_PICTURE");
      if (!picture.isEmpty() && text == kCompressFailedText) box.grab().save(picture);
      box.done(QMessageBox::Ok);
    });
    QtMessageBoxService().MessageBox(text.toStdString(), caption.toStdString(), MB_OKCANCEL);
    QVERIFY2(seen.contains(text), qPrintable(seen.join(" | ")));
    QVERIFY2(missing.isEmpty(), qPrintable("no glyph for " + missing.join(", ")));
  }
};

}  // namespace dunra

int main(int argc, char** argv) {
  dunra::IsolateTestEnvironment();
  QApplication app(argc, argv);
  dunra::FailureBoxFontsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "failure_box_fonts_test.moc"
