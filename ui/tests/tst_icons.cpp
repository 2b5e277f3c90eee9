// The pictures come from SVG files in the program's resources: each one draws a visible picture at the
// sizes the window and the dialogs use, and a disabled button shows it grey.
#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QToolButton>
#include <QtTest>

#include "ui/icons.h"
#include "ui/tests/uifixture.h"

using namespace kairon;

namespace {

constexpr Img kAll[] = {Img::New,      Img::Edit,          Img::Cancel,       Img::Save,      Img::Transmit,
                        Img::Exit,     Img::Information,   Img::Authenticate, Img::AllData,   Img::Project,
                        Img::Files,    Img::PracticeGroup, Img::Activity,     Img::Back,      Img::Forward,
                        Img::Calendar, Img::Login,         Img::Ok,           Img::Stopwatch, Img::Export,
                        Img::Undo,     Img::Redo,          Img::Restore,      Img::ReportPdf, Img::ReportPrint};

// Share of the pixels that are not fully transparent.
double coverage(const QImage& image) {
  const QImage im = image.convertToFormat(QImage::Format_ARGB32);
  int opaque = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) opaque += qAlpha(im.pixel(x, y)) > 0;
  return double(opaque) / (im.width() * im.height());
}

// Pixels of a clear colour (HSV saturation above 80 of 255, mostly opaque).
int colourfulPixels(const QImage& image) {
  const QImage im = image.convertToFormat(QImage::Format_ARGB32);
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QColor c = QColor::fromRgba(im.pixel(x, y));
      n += c.alpha() > 128 && c.hsvSaturation() > 80;
    }
  return n;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage& image) {
  const QImage im = image.convertToFormat(QImage::Format_ARGB32);
  QRect r;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (qAlpha(im.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

class TestIcons : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Every picture at the two sizes of the window: 28 (ribbon, arrows, calendar) and 16 (quick-access bar,
  // entry panel, dialog buttons).
  void pictureFromResource_data() {
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("size");
    for (Img image : kAll)
      for (int size : {16, 28}) {
        const QString name = QStringLiteral("%1@%2").arg(KaironIconPath(image)).arg(size);
        QTest::newRow(name.toUtf8().constData()) << int(image) << size;
      }
  }

  void pictureFromResource() {
    QFETCH(int, image);
    QFETCH(int, size);
    const QIcon icon = KaironIcon(Img(image));
    const QString path = KaironIconPath(Img(image));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
    QVERIFY(!icon.isNull());

    const QImage normal = icon.pixmap(QSize(size, size)).toImage();
    QVERIFY(!normal.isNull());
    QCOMPARE(normal.size(), QSize(size, size));
    QVERIFY2(coverage(normal) > 0.1, qPrintable(QString::number(coverage(normal))));
    QVERIFY(colourfulPixels(normal) > 0);

    // Disabled: the same outline, with the colour gone.
    const QImage disabled = icon.pixmap(QSize(size, size), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(size, size));
    QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32) != normal.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(opaqueBounds(disabled), opaqueBounds(normal));
    QCOMPARE(colourfulPixels(disabled), 0);
  }

  // The logo fills the middle square of the area it is drawn for.
  void logo_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("login") << QSize(90, 90);
    QTest::newRow("about") << QSize(130, 130);
    QTest::newRow("wide") << QSize(130, 90);
    QTest::newRow("tall") << QSize(60, 100);
  }

  void logo() {
    QFETCH(QSize, size);
    const QImage logo = KaironLogo(size).toImage();
    QCOMPARE(logo.size(), size);
    const int side = qMin(size.width(), size.height());
    const QRect bounds = opaqueBounds(logo);
    // The clock face is round and nearly as large as the square.
    QVERIFY2(qAbs(bounds.width() - bounds.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(bounds.width()).arg(bounds.height())));
    QVERIFY(bounds.width() >= side * 0.9 && bounds.width() <= side);
    QVERIFY(qAbs(bounds.center().x() - size.width() / 2) <= 1);
    QVERIFY(qAbs(bounds.center().y() - size.height() / 2) <= 1);
    QVERIFY(colourfulPixels(logo) > side * side / 10);
  }

  void programIcon() {
    const QImage icon = KaironProgramIcon().pixmap(QSize(64, 64)).toImage();
    QCOMPARE(icon.size(), QSize(64, 64));
    QVERIFY(coverage(icon) > 0.8);
    QVERIFY(colourfulPixels(icon) > 64 * 64 / 4);
  }

  // As the user sees them: every button of the window with a picture draws it at its icon size, and
  // "Alle Daten", disabled, shows its drums grey while "Mandate/Mandant" beside it is in colour.
  void windowButtons() {
    test::WindowFixture f;
    QVERIFY(f.start());
    f.window.showRibbonPage(2);
    QTest::qWait(20);
    int withPicture = 0;
    for (QAbstractButton* b : f.window.findChildren<QAbstractButton*>()) {
      if (b->icon().isNull()) continue;
      ++withPicture;
      const QIcon::Mode mode = b->isEnabled() ? QIcon::Normal : QIcon::Disabled;
      const QImage pm = b->icon().pixmap(b->iconSize(), mode).toImage();
      QVERIFY2(!pm.isNull() && coverage(pm) > 0.1, qPrintable(b->objectName()));
    }
    // Ribbon (13), quick-access bar (6), arrows and calendar (3), entry panel (4).
    QVERIFY2(withPicture >= 26, qPrintable(QString::number(withPicture)));

    QVERIFY(!f.window.mBtnGetAllDates->isEnabled());
    QVERIFY(f.window.mBtnGetProject->isEnabled());
    QCOMPARE(colourfulPixels(f.window.mBtnGetAllDates->grab().toImage()), 0);
    QVERIFY(colourfulPixels(f.window.mBtnGetProject->grab().toImage()) > 50);
  }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
