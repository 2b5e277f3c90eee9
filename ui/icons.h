#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kairon {

// The pictures of the window and the dialogs: SVG files under ui/icons/, built into
// the program as the resources ":/icons/...". The first seven follow the one numbering
// of the image lists: 0 new, 1 edit, 2 cancel, 3 save, 4 transmit, 5 exit, 6 information.
enum class Img {
  New = 0,
  Edit = 1,
  Cancel = 2,
  Save = 3,
  Transmit = 4,
  Exit = 5,
  Information = 6,
  // Pictures of their own: the button "Authentifizieren" and the server page.
  Authenticate,
  AllData,
  Project,
  Files,
  PracticeGroup,
  Activity,
  // Entry panel and dialogs.
  Back,
  Forward,
  Calendar,
  Login,
  Ok,
  // The ribbon group "Stoppuhr".
  Stopwatch,
  // The button "Exportieren" (export of the list).
  Export,
  // Undo and redo of changes to entries.
  Undo,
  Redo,
  // Restoring a copy of the database.
  Restore,
  // The settings dialog.
  Settings,
  // The report page: save as PDF, print.
  ReportPdf,
  ReportPrint,
};

// The resource path of a picture, e.g. ":/icons/new.svg".
QString KaironIconPath(Img image);

// The picture as an icon drawn from its SVG at whatever size a button asks for.
// The disabled state is a grey variant of the same picture.
QIcon KaironIcon(Img image);

// The logo of the dialogs, drawn at the given size (centred, proportions kept).
QPixmap KaironLogo(const QSize& size);

// The program's icon: the same SVG file the installed folder carries for its desktop entry.
QIcon KaironProgramIcon();

}  // namespace kairon
