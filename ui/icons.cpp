/*
 * Loads each Img value's picture from the SVG files built in as resources under ":/icons/". The
 * name table maps a value to a file base name, and the path function wraps that name as
 * ":/icons/<name>.svg". The icon, program icon and logo functions first make sure the resources
 * are registered, then load from those paths. The registration is kept by one function-local
 * static, so it runs once however many pictures are asked for.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in this static library; they are registered on first use.
// (Q_INIT_RESOURCE must stand outside any namespace.)
static void registerIconResources() {
  Q_INIT_RESOURCE(icons);
}

namespace kairon {

namespace {

void ensureResources() {
  // The comma expression runs the registration in the initializer of a function-local static. C++
  // runs that initializer once, on the first call and thread-safely, so later calls do nothing.
  static const bool registered = (registerIconResources(), true);
  Q_UNUSED(registered);
}

const char* fileName(Img image) {
  switch (image) {
    case Img::New:
      return "new";
    case Img::Edit:
      return "edit";
    case Img::Cancel:
      return "cancel";
    case Img::Save:
      return "save";
    case Img::Transmit:
      return "transmit";
    case Img::Exit:
      return "exit";
    case Img::Information:
      return "information";
    case Img::Authenticate:
      return "authenticate";
    case Img::AllData:
      return "all-data";
    case Img::Project:
      return "project";
    case Img::Files:
      return "files";
    case Img::PracticeGroup:
      return "practice-group";
    case Img::Activity:
      return "activity";
    case Img::Back:
      return "back";
    case Img::Forward:
      return "forward";
    case Img::Calendar:
      return "calendar";
    case Img::Login:
      return "login";
    case Img::Ok:
      return "ok";
    case Img::Stopwatch:
      return "stopwatch";
    case Img::Export:
      return "export";
    case Img::Undo:
      return "undo";
    case Img::Redo:
      return "redo";
    case Img::Restore:
      return "restore";
    case Img::Settings:
      return "settings";
    case Img::ReportPdf:
      return "report-pdf";
    case Img::ReportPrint:
      return "report-print";
  }
  // Reached only for a value outside the listed enumerators, such as one cast from an int, which
  // gets the information picture.
  return "information";
}

}  // namespace

QString KaironIconPath(Img image) {
  return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(fileName(image)));
}

QIcon KaironIcon(Img image) {
  ensureResources();
  return QIcon(KaironIconPath(image));
}

QIcon KaironProgramIcon() {
  ensureResources();
  return QIcon(QStringLiteral(":/icons/kairon.svg"));
}

QPixmap KaironLogo(const QSize& size) {
  ensureResources();
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/icons/logo.svg"));
  const qreal s = qMin(size.width(), size.height());
  QPainter p(&pm);
  // The SVG is drawn into a square whose side s is the shorter edge, centred in the pixmap. For
  // 100 x 60, s is 60 and the rect is (20, 0, 60, 60), leaving a transparent strip of 20 on each
  // side.
  svg.render(&p, QRectF((size.width() - s) / 2.0, (size.height() - s) / 2.0, s, s));
  return pm;
}

}  // namespace kairon
